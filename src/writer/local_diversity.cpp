#include "writer/local_diversity.h"

#include "common/random.h"
#include "common/text.h"
#include "content/region_names.h"
#include "content/upper_regions.h"
#include "quality/body_forms.h"
#include "quality/content_finishing.h"
#include "quality/penalties.h"
#include "quality/similarity.h"
#include "titles/title_keywords.h"
#include "titles/title_rules.h"
#include "writer/local_sentences.h"
#include "writer/local_toolkit.h"
#include "writer/phrases.h"

#include <algorithm>
#include <exception>
#include <span>
#include <vector>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

namespace {

// Share of paragraphs taken whole from the classic blocks instead of fresh sentences.
constexpr double CLASSIC_PARAGRAPH_SHARE = 0.12;
// Titles put together from parts, offered next to the fixed patterns.
constexpr int ASSEMBLED_TITLE_CANDIDATES = 12;
constexpr int FIXED_TITLE_CANDIDATES = 12;

void add_unique(QStringList &list, const QString &value)
{
    if (!value.isEmpty() && !list.contains(value))
        list.append(value);
}

QString strip_leading_province(const QString &text)
{
    for (const QString &province : phrases::REGION_CHOICE_PROVINCES) {
        if (text.size() > province.size() && text.startsWith(province)) {
            // Only a whole word: the name must be followed by whitespace.
            qsizetype i = province.size();
            const qsizetype start = i;
            while (i < text.size() && is_space(text.at(i).unicode()))
                ++i;
            if (i > start)
                return text.mid(i);
        }
    }
    return text;
}

// Seed text of the pass's generators: the given values and the clock, joined with "|".
Rng seeded(QStringList parts)
{
    parts.append(QString::number(clock().now_ns()));
    return rng_from_text(parts.join(u'|'));
}

QString join_nonblank(const QStringList &paragraphs)
{
    QStringList kept;
    for (const QString &p : paragraphs) {
        if (!_local_safe_text(p).isEmpty())
            kept.append(p);
    }
    return kept.join(u"\n\n"_s);
}

// The same verdict as _title_reuse_score(title, recent) >= TITLE_REUSE_THRESHOLD, with the
// remembered titles prepared once for the many candidates of one pick.
bool is_reused_title(const CompareText &title, std::span<const CompareText> remembered)
{
    if (title.empty())
        return false;
    for (const CompareText &r : remembered) {
        if (title.normalized() == r.normalized())
            return true;
        // 2 * matches / (a + b) cannot reach the threshold when the lengths differ too much.
        const double a = double(title.size()), b = double(r.size());
        if (2.0 * std::min(a, b) / (a + b) < TITLE_REUSE_THRESHOLD)
            continue;
        if (similarity_quick_bound(title.normalized(), r.normalized()) < TITLE_REUSE_THRESHOLD)
            continue;
        if (text_similarity(title, r) >= TITLE_REUSE_THRESHOLD)
            return true;
    }
    return false;
}

bool is_short_length(const QString &length)
{
    return length.contains(u"짧"_s) || length.contains(u"간단"_s) || length.contains(u"short"_s)
        || length.contains(u"Short"_s);
}

bool is_long_length(const QString &length)
{
    return length == u"길게"_s || length.contains(u"긴"_s) || length.contains(u"상세"_s)
        || length.contains(u"long"_s) || length.contains(u"Long"_s);
}

} // namespace

QStringList _local_region_choices(const QString &region, const QString &salt)
{
    Q_UNUSED(salt);
    const QString raw = _local_safe_text(region, u"지역"_s);
    QString city;
    QString local;
    try {
        const RegionKeywords kw = _region_keywords(raw);
        city = kw.city;
        local = kw.local;
    } catch (const std::exception &) {
        const QStringList words = split_ws(raw);
        city = words.size() >= 2 ? words.at(words.size() - 2) : raw;
        local = words.isEmpty() ? raw : words.last();
    }

    QStringList choices;
    for (const QString &candidate : {local, city, raw}) {
        QString c = _local_safe_text(candidate);
        if (c.isEmpty())
            continue;
        // Readers see "서울 강남구", never a formal province or metropolitan name in front.
        c = readable_city(py_strip(strip_leading_province(c)));
        add_unique(choices, c);
        if (c.endsWith(u'시') && cp_len(c) > 2)
            add_unique(choices, c.chopped(1));
    }
    if (choices.isEmpty())
        choices.append(raw);
    return choices;
}

QStringList _local_job_keywords(const QString &job, const QString &symptom, const QString &request,
                                const QString &work)
{
    QStringList start;
    try {
        start = _title_job_keywords(job, symptom, request, work);
    } catch (const std::exception &) {
        start.clear();
    }
    for (const QString &field : {job, work, request, symptom})
        add_unique(start, _local_safe_text(field));

    QStringList keywords;
    for (const QString &entry : start)
        add_unique(keywords, split_ws(entry).join(QString()));
    if (keywords.isEmpty())
        keywords.append(_local_safe_text(job, u"작업"_s));
    return keywords;
}

QString _local_diverse_title(const QString &title, const ContentArgs &a, const QStringList &recent_titles,
                             const QString &diversity_salt)
{
    return _local_diverse_title(title, a, RecentTexts(recent_titles, {}, {}), diversity_salt);
}

QString _local_diverse_title(const QString &title, const ContentArgs &a, const RecentTexts &recent,
                             const QString &diversity_salt)
{
    Rng rng = seeded({a.region, a.job, a.symptom, a.request, a.work, a.title_style, diversity_salt});

    const QStringList regions = _local_region_choices(a.region, diversity_salt);
    const QStringList jobs = _local_job_keywords(a.job, a.symptom, a.request, a.work);
    const QString r1 = _local_pick(rng, regions, _local_safe_text(a.region, u"지역"_s));
    const QString r2 = _local_pick(rng, regions, r1);
    const QString jk = _local_pick(rng, jobs, _local_safe_text(a.job, u"작업"_s));
    const QHash<QString, QString> values = {
        {u"r1"_s, r1},
        {u"r2"_s, r2},
        {u"jk"_s, jk},
        {u"sym"_s, _local_safe_text(a.symptom)},
        {u"req"_s, _local_safe_text(a.request)},
        {u"typv"_s, _local_safe_text(a.typ)},
        {u"workv"_s, _local_safe_text(a.work, jk)},
        {u"kw"_s, _title_job_keyword(a.job)},
        {u"brand"_s, _local_safe_text(a.brand)},
        {u"envv"_s, _local_safe_text(a.envv)},
        {u"gas"_s, _local_safe_text(a.refrigerant)},
        {u"floor"_s, _local_safe_text(a.floor)},
    };

    // A fresh sample of the fixed patterns each time keeps the pick cheap and varied.
    QStringList fixed = phrases::DIVERSE_TITLE_PATTERNS + phrases::DIVERSE_TITLE_PATTERNS_MORE;
    rng.shuffle(fixed);
    QStringList patterns;
    for (const QString &p : fixed.mid(0, FIXED_TITLE_CANDIDATES)) {
        const QString filled = collapse_ws(fill_placeholders(p, values));
        if (!filled.isEmpty())
            patterns.append(filled);
    }
    // Assembled titles: a topic and an ending drawn around the place and the keyword give
    // far more distinct titles than the fixed patterns.
    // One copy of the values; each title overwrites its topic and ending.
    QHash<QString, QString> parts = values;
    for (int i = 0; i < ASSEMBLED_TITLE_CANDIDATES; ++i) {
        parts.insert(u"topic"_s, collapse_ws(fill_placeholders(rng.choice(phrases::TITLE_TOPICS), values)));
        parts.insert(u"ending"_s, rng.choice(phrases::TITLE_ENDINGS));
        const QString filled = collapse_ws(fill_placeholders(rng.choice(phrases::TITLE_FORMS), parts));
        if (!filled.isEmpty() && !patterns.contains(filled))
            patterns.append(filled);
    }

    // A title that repeats any remembered one (history included) would be replaced by the
    // finishing pass; leave those out while others remain.
    QStringList fresh;
    CompareText candidate;
    for (const QString &p : patterns) {
        candidate.assign(p);
        if (!is_reused_title(candidate, recent.all_titles()))
            fresh.append(p);
    }
    if (!fresh.isEmpty())
        patterns = fresh;

    QString chosen;
    try {
        chosen = _pick_diverse_title(patterns, recent);
    } catch (const std::exception &) {
        chosen.clear();
    }
    if (chosen.isEmpty()) {
        rng.shuffle(patterns);
        chosen = patterns.isEmpty() ? title : patterns.first();
    }

    QString trimmed;
    try {
        trimmed = _smart_trim_title(chosen, LOCAL_DIVERSE_TITLE_MAX);
    } catch (const std::exception &) {
        trimmed = py_rstrip(cp_left(chosen, LOCAL_DIVERSE_TITLE_MAX));
    }
    return trimmed.isEmpty() ? title : trimmed;
}

QString _local_diverse_body(const QString &title, const QString &body, const ContentArgs &a,
                            const QStringList &recent_openings, const QStringList &recent_bodies,
                            const QString &diversity_salt)
{
    Q_UNUSED(title);
    Q_UNUSED(body);
    Q_UNUSED(recent_openings);
    Q_UNUSED(recent_bodies);
    using namespace phrases;

    Rng rng = seeded({a.region, a.job, a.typ, a.brand, a.envv, a.symptom, a.request, a.work, a.style,
                      diversity_salt});

    const QStringList regions = _local_region_choices(a.region, diversity_salt);
    const QString r = _local_pick(rng, regions, _local_safe_text(a.region, u"해당 지역"_s));
    const QString r_alt = _local_pick(rng, regions, r);
    const QString jobv = _local_safe_text(a.job, u"작업"_s);
    const QHash<QString, QString> values = {
        {u"r"_s, r},
        {u"r_alt"_s, r_alt},
        {u"jobv"_s, jobv},
        {u"typv"_s, _local_safe_text(a.typ, u"장비"_s)},
        {u"brandv"_s, _local_safe_text(a.brand, u"사용 중인 장비"_s)},
        {u"envv2"_s, _local_safe_text(a.envv, u"현장"_s)},
        {u"symptomv"_s, _local_safe_text(a.symptom, u"불편 증상"_s)},
        // The symptom as a noun phrase of the sentence tables: "'찬바람 약함' 증상".
        {u"symptomn"_s, _local_safe_text(a.symptom).isEmpty()
                            ? u"불편 증상"_s
                            : u"'"_s + _local_safe_text(a.symptom) + u"' 증상"_s},
        {u"reqv"_s, _local_safe_text(a.request, u"상태 확인"_s)},
        {u"gasv"_s, _local_safe_text(a.refrigerant, u"사용 기준"_s)},
        {u"workv"_s, _local_safe_text(a.work, jobv)},
        {u"workersv"_s, _local_safe_text(a.workers, u"현장 조건"_s)},
        {u"floorv"_s, _local_safe_text(a.floor, u"확인 필요"_s)},
        {u"elevv"_s, _local_safe_text(a.elev, u"보통"_s)},
        {u"equipv"_s, _local_safe_text(a.equip, u"점검 장비"_s)},
        {u"needv"_s, _local_safe_text(a.need_time, u"현장 확인 후 안내"_s)},
        {u"costv"_s, _local_safe_text(a.cost, u"점검 결과 기준"_s)},
        {u"asv"_s, _local_safe_text(a.asopt, u"작업 후 확인"_s)},
        {u"companyv"_s, _local_safe_text(a.company, u"미등록"_s)},
        {u"phonev"_s, _local_safe_text(a.phone, u"미등록"_s)},
    };
    const auto fill = [&](const QStringList &pool) { return fill_placeholders(pool, values); };

    // Whole classic paragraphs are filled only when one is taken (filling has no draws).
    const auto pick_filled = [&](const QStringList &pool) {
        const QStringList filled = fill(pool);
        return _local_pick(rng, filled, filled.first());
    };
    const QString contact = fill_placeholders(DIVERSE_CONTACT, values);
    SentenceDraw sentences(rng, values);
    // Most paragraphs are two fresh sentences; now and then a classic whole paragraph.
    const auto classic = [&] { return rng.uniform01() < CLASSIC_PARAGRAPH_SHARE; };
    const QString opening = classic() ? pick_filled(DIVERSE_OPENINGS)
                                      : sentences.paragraph(SENTENCE_OPENING_LEADS, SENTENCE_OPENING_FOLLOWS);

    if (a.style == u"FAQ형"_s) {
        QStringList parts = {opening};
        const QStringList faq = fill(DIVERSE_FAQ);
        const QList<QPair<const QStringList *, const QStringList *>> qa = {
            {&FAQ_QUESTIONS_SYMPTOM, &SENTENCE_OPENING_FOLLOWS},
            {&FAQ_QUESTIONS_SITE, &SENTENCE_SITUATIONS},
            {&FAQ_QUESTIONS_WORK, &SENTENCE_PROCESS},
            {&FAQ_QUESTIONS_AFTER, &SENTENCE_GUIDES}};
        for (qsizetype i = 0; i < qa.size(); ++i) {
            if (classic() && i < faq.size()) {
                parts.append(faq.at(i));
                continue;
            }
            const QString question = collapse_ws(fill_placeholders(rng.choice(*qa.at(i).first), values));
            parts.append(question + u"\nA. "_s + sentences.paragraph(*qa.at(i).second, *qa.at(i).second));
        }
        parts.append(contact);
        return parts.join(u"\n\n"_s);
    }

    QStringList middle = {classic() ? _local_pick(rng, fill(DIVERSE_SITUATION_BLOCKS))
                                    : sentences.paragraph(SENTENCE_SITUATIONS, SENTENCE_SITUATIONS)};
    const QList<QPair<const QStringList *, const QStringList *>> kinds = {
        {&DIVERSE_PROCESS_BLOCKS, &SENTENCE_PROCESS}, {&DIVERSE_GUIDE_BLOCKS, &SENTENCE_GUIDES}};
    for (const auto &[blocks, pool] : kinds) {
        // Shuffled by position, the same draws as shuffling the filled blocks.
        QList<qsizetype> order(blocks->size());
        for (qsizetype i = 0; i < order.size(); ++i)
            order[i] = i;
        rng.shuffle(order);
        const qsizetype k = rng.randint(2, 3);
        for (qsizetype i = 0; i < k; ++i)
            middle.append(classic() && i < order.size() ? fill_placeholders(blocks->at(order.at(i)), values)
                                                        : sentences.paragraph(*pool, *pool));
    }
    if (rng.uniform01() < 0.55) {
        // Mix process and guide paragraphs; the situation paragraph stays first.
        QStringList rest = middle.mid(1);
        rng.shuffle(rest);
        middle = QStringList{middle.first()} + rest;
    }
    const QString closing = classic() ? pick_filled(DIVERSE_SUMMARY_BLOCKS)
                                      : sentences.paragraph(SENTENCE_CLOSINGS, SENTENCE_CLOSINGS);

    QStringList parts = {opening};
    if (is_short_length(a.length)) {
        parts += middle.mid(0, 3);
        parts.append(closing);
    } else if (is_long_length(a.length)) {
        parts += middle;
        parts.append(closing);
        for (const QString &extra : DIVERSE_LONG_EXTRAS)
            parts.append(classic() ? extra : sentences.paragraph(SENTENCE_GUIDES, SENTENCE_GUIDES));
    } else {
        parts += middle;
        parts.append(closing);
    }
    parts.append(contact);
    return join_nonblank(parts);
}

TitleBody _enhance_local_template_diversity(const QString &title, const QString &body,
                                            const ContentArgs &a, const QStringList &recent_titles,
                                            const QStringList &recent_openings,
                                            const QStringList &recent_bodies,
                                            const QString &diversity_salt)
{
    return _enhance_local_template_diversity(
        title, body, a, RecentTexts(recent_titles, recent_openings, recent_bodies), diversity_salt);
}

TitleBody _enhance_local_template_diversity(const QString &title, const QString &body, const ContentArgs &a,
                                            const RecentTexts &recent, const QString &diversity_salt)
{
    QString new_title = title;
    try {
        new_title = _local_diverse_title(title, a, recent, diversity_salt);
    } catch (const std::exception &) {
        new_title = title;
    }
    QString new_body = body;
    try {
        // The body pass reads no recent texts.
        new_body = _local_diverse_body(new_title, body, a, {}, {}, diversity_salt);
    } catch (const std::exception &) {
        new_body = body;
    }
    try {
        const FinishedContent done = _finalize_quality_content(
            new_title, new_body, a.region, a.job, a.brand, a.typ, a.envv, a.symptom, a.request, a.work,
            a.company, a.phone, recent, LOCAL_DIVERSE_TITLE_MAX, diversity_salt);
        new_title = done.title;
        new_body = done.body;
    } catch (const std::exception &) {
        // keep the unfinished pair
    }
    return {new_title.isEmpty() ? title : new_title, new_body.isEmpty() ? body : new_body};
}

} // namespace brevanta
