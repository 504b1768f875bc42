/*
 * Turns job, symptom, request, work, type, brand and premises text into short keyword lists for
 * titles. Most pools run apply_rules over a table from title_keyword_tables, use the table's
 * fallback when nothing fires, then pass through finish(). finish() normalises each entry, drops
 * later duplicates and caps the length. The job pool also appends the whitespace-free job text,
 * and the symptom pool falls back to a cut of its own source. Type, brand and premises use fixed
 * string checks instead of tables.
 */
#include "titles/title_keywords.h"

#include "common/text.h"
#include "content/text_rules.h"
#include "titles/title_keyword_tables.h"

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

// RemoveWs is for single-token keywords. Trim is for phrases whose inner spaces must survive, such
// as questions, hooks and symptoms.
enum class Normalise { RemoveWs, Trim };

// Runs the rules over the source text; `fired` tells whether any rule appended.
QStringList apply_rules(const KeywordPoolTable &table, const QString &source, bool *fired)
{
    QStringList out;
    // Every firing rule contributes all of its phrases, so the result can repeat phrases until
    // finish() removes them.
    for (const KeywordRule &rule : table.rules)
        if (contains_any(source, rule.triggers))
            out += rule.phrases;
    *fired = !out.isEmpty();
    return out;
}

QStringList finish(const QStringList &items, Normalise how, qsizetype cap)
{
    QStringList norm;
    norm.reserve(items.size());
    for (const QString &it : items)
        norm.append(how == Normalise::RemoveWs ? remove_ws(it) : py_strip(it));
    // Entries are normalised before duplicates are removed, so entries differing only in blanks
    // collapse. The cap is applied after, so repeats never use up slots.
    return dedupe_keep_order(norm).mid(0, cap);
}

QString join_fields(std::initializer_list<QString> fields)
{
    // Empty fields leave extra blanks. Most callers remove all whitespace afterwards, but the work
    // pool tests the blanked text as it is.
    return QStringList(fields).join(u' ');
}

// The pools whose only special case is the fallback list.
QStringList simple_pool(const KeywordPoolTable &table, const QString &source, Normalise how, qsizetype cap)
{
    bool fired = false;
    QStringList out = apply_rules(table, source, &fired);
    // The fallback replaces the whole list, which is empty at this point.
    if (!fired)
        out = table.fallback;
    return finish(out, how, cap);
}

} // namespace

QString nth_or_first(const QStringList &items, qsizetype i)
{
    // Returns empty for an empty list and the first entry for any out-of-range index. So with a
    // single front, Fr2 equals Fr.
    if (items.isEmpty())
        return QString();
    return i >= 0 && i < items.size() ? items.at(i) : items.first();
}

QStringList _title_job_keywords(const QString &job, const QString &symptom, const QString &request,
                                const QString &work)
{
    const QString source = remove_ws(join_fields({job, symptom, request, work}));
    bool fired = false;
    QStringList out = apply_rules(job_keyword_table(), source, &fired);
    const QString compact_job = remove_ws(job);
    // The job text comes after the rule phrases, so rule phrases lead. For example, job "에어컨 가스충전"
    // fires the 가스 rule, and the appended "에어컨가스충전" repeats that rule's first phrase and is
    // dropped. The fallback applies only when no rule fires and the job is blank.
    if (!compact_job.isEmpty())
        out.append(compact_job);
    if (out.isEmpty())
        out = job_keyword_table().fallback;
    return finish(out, Normalise::RemoveWs, 8);
}

QString _title_job_keyword(const QString &job)
{
    const QStringList kws = _title_job_keywords(job);
    // Checks the two preferred keywords in this order, then falls back to the first entry.
    // value(0) gives an empty string for an empty list.
    for (const QString &preferred : {u"에어컨가스충전"_s, u"에어컨냉매충전"_s})
        if (kws.contains(preferred))
            return preferred;
    return kws.value(0);
}

QStringList _compact_work_variants(const QString &work, const QString &request, const QString &symptom)
{
    // The trigger test runs on the text with its blanks here.
    return simple_pool(work_keyword_table(), join_fields({work, request, symptom}), Normalise::RemoveWs, 6);
}

// An empty source returns the fixed entry before any rule runs. An unmatched source yields its own
// first 10 code points, with whitespace already removed.
QStringList _symptom_variants(const QString &symptom, const QString &request)
{
    const QString source = remove_ws(join_fields({symptom, request}));
    if (source.isEmpty())
        return {u"냉방점검"_s};
    bool fired = false;
    QStringList out = apply_rules(symptom_keyword_table(), source, &fired);
    if (!fired)
        out = {cp_left(source, 10)};
    return finish(out, Normalise::Trim, 6);
}

QString _short_symptom_keyword(const QString &symptom)
{
    // Called with an empty request, so only the symptom text can fire rules.
    return _symptom_variants(symptom, QString()).value(0);
}

QStringList _title_benefit_variants(const QString &symptom, const QString &request, const QString &work)
{
    return simple_pool(benefit_keyword_table(), remove_ws(join_fields({symptom, request, work})),
                       Normalise::RemoveWs, 8);
}

QStringList _title_question_variants(const QString &symptom, const QString &request, const QString &work)
{
    return simple_pool(question_keyword_table(), remove_ws(join_fields({symptom, request, work})),
                       Normalise::Trim, 6);
}

QStringList _title_hook_variants(const QString &symptom, const QString &request, const QString &work)
{
    return simple_pool(hook_keyword_table(), remove_ws(join_fields({symptom, request, work})), Normalise::Trim,
                       10);
}

QString _normalize_type_keyword(const QString &typ)
{
    const QString t = py_strip(typ);
    if (t.isEmpty())
        return u"에어컨"_s;
    // The order of checks matters. 시스템 wins over everything, and wall plus stand, or 투인원 or 멀티,
    // beats a single wall or stand. For example, "벽걸이 스탠드" gives 멀티에어컨. Otherwise the trimmed text
    // is returned with ASCII spaces removed.
    if (t.contains(u"시스템"_s))
        return u"시스템에어컨"_s;
    const bool wall = t.contains(u"벽걸이"_s), stand = t.contains(u"스탠드"_s);
    if ((wall && stand) || t.contains(u"투인원"_s) || t.contains(u"멀티"_s))
        return u"멀티에어컨"_s;
    if (wall)
        return u"벽걸이에어컨"_s;
    if (stand)
        return u"스탠드에어컨"_s;
    if (t.contains(u"천장형"_s))
        return u"천장형에어컨"_s;
    return QString(t).remove(u' ');
}

QStringList _type_variants(const QString &typ)
{
    const QString t = py_strip(typ);
    // The normalised keyword always comes first, and extras follow in check order before the cap
    // of 4. For example, "벽걸이 스탠드" gives 멀티에어컨, 멀티형, 투인원 and 스탠드, and cuts 스탠드형, 벽걸이 and 벽걸이형.
    QStringList out = {_normalize_type_keyword(typ)};
    const bool wall = t.contains(u"벽걸이"_s), stand = t.contains(u"스탠드"_s);
    if (t.contains(u"시스템"_s) || t.contains(u"천장형"_s))
        out += {u"시스템"_s, u"천장형"_s};
    if (t.contains(u"투인원"_s) || t.contains(u"멀티"_s) || (wall && stand))
        out += {u"멀티형"_s, u"투인원"_s};
    if (stand)
        out += {u"스탠드"_s, u"스탠드형"_s};
    if (wall)
        out += {u"벽걸이"_s, u"벽걸이형"_s};
    return finish(out, Normalise::RemoveWs, 4);
}

QString _brand_keyword(const QString &brand)
{
    const QString b = py_strip(brand);
    // Only an exact match, after trimming, is dropped. Any other brand text passes through
    // unchanged.
    return brandless_values().contains(b) ? QString() : b;
}

QString _env_keyword(const QString &envv)
{
    const QString e = py_strip(envv);
    // Unlike the brand check, this is an allow-list: unlisted premises give an empty string.
    return title_env_words().contains(e) ? e : QString();
}

} // namespace brevanta
