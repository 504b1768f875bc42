/*
 * Builds a whole local post, title and body, from the phrase pools, with a random generator seeded
 * from the content fields and the salt. The title is fixed first. The FAQ style then takes a short
 * path: opening, summary, a few Q&A entries and the contact line. Every other style collects
 * sections in a fixed order and inserts the summary, consult and column sections afterwards. It
 * then drops duplicate paragraphs, appends the closing and the contact line, and cuts the list to
 * the paragraph limit of the length level.
 */
#include "writer/local_compose.h"

#include "ai/prompts/prompt_leakage.h"
#include "common/text.h"
#include "quality/penalties.h"
#include "titles/title_dispatch.h"
#include "writer/local_toolkit.h"
#include "writer/phrases.h"

#include <QRegularExpression>
#include <QSet>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

namespace {

// Falls back in three stages: a diverse pick checked against recent titles, then an impact title,
// then a fixed phrase. The last stage always contains "현장점검", so the result is never empty.
QString compose_title(const ContentArgs &a, const RecentTexts &recent, const QString &salt)
{
    const QStringList candidates = _build_diverse_title_candidates(
        a.title_style, a.region, a.job, a.brand, a.typ, a.envv, a.symptom, a.request, a.work, salt);
    QString title = _pick_diverse_title(candidates, recent);
    if (title.isEmpty())
        title = _build_impact_title(a.title_style, a.region, a.job, a.brand, a.typ, a.envv, a.symptom,
                                    a.request, a.work, salt);
    if (title.isEmpty())
        title = a.region + u' ' + a.job + u' ' + a.symptom + u" 현장점검"_s;
    return title;
}

QString join_nonblank(const QStringList &paragraphs)
{
    QStringList kept;
    for (const QString &p : paragraphs) {
        if (!py_strip(p).isEmpty())
            kept.append(p);
    }
    // Stripped-empty paragraphs are skipped, so an empty pick never leaves a run of blank lines
    // between paragraphs.
    return kept.join(u"\n\n"_s);
}

// Paragraph clean-up and key of the duplicate check: blanks squeezed, ends trimmed, at most
// one empty line; the key ignores whitespace and looks at the first 80 characters.
QString tidy_paragraph(const QString &p)
{
    static const QRegularExpression blanks(u"[ \\t]+"_s);
    static const QRegularExpression breaks(u"\\n{3,}"_s);
    QString s = p;
    s.replace(blanks, u" "_s);
    s = py_strip(s);
    // Squeezing spaces before collapsing breaks matters: a line holding only spaces becomes an
    // empty line and then merges with its neighbours, so "a\n \n\n\nb" ends as "a\n\nb".
    s.replace(breaks, u"\n\n"_s);
    return s;
}

QString paragraph_key(const QString &p)
{
    QString key;
    key.reserve(p.size());
    for (const char32_t cp : to_code_points(p)) {
        if (!is_space(cp))
            key += from_code_point(cp);
    }
    // Two paragraphs that agree in their first 80 non-space characters count as the same, even
    // when they differ further on.
    return cp_left(key, 80);
}

bool is_info_style(const QString &style)
{
    return style == u"정보형"_s || style == u"SEO정보형"_s || style == u"가이드형"_s;
}

} // namespace

TitleBody _gen_title_body_local(const ContentArgs &a, const QStringList &recent_titles,
                                const QStringList &recent_openings, const QStringList &recent_bodies,
                                const QString &diversity_salt)
{
    Q_UNUSED(recent_openings);
    Q_UNUSED(recent_bodies);
    // Only the titles are read.
    return _gen_title_body_local(a, RecentTexts(recent_titles, {}, {}), diversity_salt);
}

TitleBody _gen_title_body_local(const ContentArgs &a, const RecentTexts &recent,
                                const QString &diversity_salt)
{
    using namespace phrases;

    // The level later indexes LOCAL_TARGET_MAX[3], so it must be 0, 1 or 2; it also sets the FAQ
    // count and which extra sections are added.
    const int level = _length_profile(a.length);
    // Every content field but the language, then the salt.
    Rng rng = _local_rng({a.job, a.typ, a.brand, a.envv, a.symptom, a.request, a.refrigerant, a.work,
                          a.region, a.company, a.phone, a.length, a.style, a.title_style, a.tone,
                          a.timept, a.workers, a.floor, a.elev, a.equip, a.need_time, a.cost, a.asopt,
                          diversity_salt});

    // The title is built from the salt and the recent titles, not from rng, so choosing it does
    // not shift the body's random draws.
    const QString title = compose_title(a, recent, diversity_salt);

    const QHash<QString, QString> values = content_placeholders(a);
    const auto fill = [&](const QStringList &pool) { return fill_placeholders(pool, values); };

    const LocalStylePlan plan = _local_style_plan(a.style);
    QStringList openings = fill(OPENING_POOL);
    if (plan.story)
        openings += fill(STORY_OPENINGS);

    const QString summary = _local_summary_variant(rng, a.symptom, a.request, a.refrigerant, a.work,
                                                   a.need_time, a.cost, a.asopt, a.floor, a.elev,
                                                   a.workers);

    if (a.style == u"FAQ형"_s) {
        QStringList parts = {_local_pick(rng, openings), summary};
        const qsizetype qa_count = level == 0 ? 4 : (level == 1 ? 5 : 6);
        // This gives 4, 5 or 6 Q&A entries by level; mid returns fewer when the pool is shorter.
        parts += fill(QA_POOL).mid(0, qa_count);
        parts.append(_local_contact_line(a.company, a.phone, &rng));
        return {title, join_nonblank(parts)};
    }

    const QString opening = _local_pick(rng, openings);
    // The value 1 to 3 becomes an insertion index of 0 to 2. At least five sections (situation,
    // check, work, after, cost) always exist by then, so the index is in range. The opening is
    // prepended later, so the summary never comes before it.
    const qint64 summary_pos = rng.randint(1, 3);
    const bool with_summary = rng.uniform01() < (is_info_style(a.style) ? 0.82 : 0.65);

    // A section carries its heading when the style wants headings and, for the optional
    // ones, a fresh draw allows it.
    const auto maybe = [&](double p) { return plan.heading && rng.uniform01() < p; };
    const auto section = [&](const QStringList &headings, const QString &body, bool use_heading) {
        return _local_section(rng, headings, body, use_heading);
    };

    const QStringList situation = fill(SITUATION_POOL);
    const QStringList compare = fill(COMPARE_POOL);
    const QStringList check = fill(CHECK_POOL);
    const QStringList work = fill(WORK_POOL);
    const QStringList after = fill(AFTER_POOL);
    const QStringList cost = fill(COST_POOL);

    QStringList sections;
    sections.append(section(HEADINGS_SITUATION, _local_pick(rng, situation), plan.heading));
    if (plan.compare)
        sections.append(section(HEADINGS_COMPARE, _local_pick(rng, compare), plan.heading));
    sections.append(section(HEADINGS_CHECK, _local_pick(rng, check), plan.heading));
    if (level >= 1) {
        for (const QString &entry : _local_many(rng, check, 2)) {
            const bool h = maybe(0.45);
            sections.append(section(HEADINGS_CHECK, entry, h));
        }
    }
    if (level >= 2) {
        // Extra level-2 entries mix situation and comparison text, so they take their heading from
        // either list.
        const QStringList mixed_headings = HEADINGS_SITUATION + HEADINGS_CHECK;
        for (const QString &entry : _local_many(rng, situation + compare, 2)) {
            const bool h = maybe(0.55);
            sections.append(section(mixed_headings, entry, h));
        }
    }
    sections.append(section(HEADINGS_WORK, _local_pick(rng, work), plan.heading));
    if (level >= 1) {
        const QString entry = _local_pick(rng, work);
        const bool h = maybe(0.6);
        sections.append(section(HEADINGS_WORK, entry, h));
    }
    if (rng.uniform01() < (level >= 1 ? 0.75 : 0.45)) {
        const QString entry = _local_pick(rng, fill(PHOTO_POOL));
        const bool h = maybe(0.7);
        sections.append(section(HEADINGS_PHOTO, entry, h));
    }
    sections.append(section(HEADINGS_AFTER, _local_pick(rng, after), plan.heading));
    if (level >= 2) {
        const QString entry = _local_pick(rng, after);
        const bool h = maybe(0.5);
        sections.append(section(HEADINGS_AFTER, entry, h));
    }
    sections.append(section(HEADINGS_COST, _local_pick(rng, cost), plan.heading));
    if (level >= 2) {
        const QString entry = _local_pick(rng, cost);
        const bool h = maybe(0.5);
        sections.append(section(HEADINGS_COST, entry, h));
    }

    if (with_summary) {
        const bool h = maybe(0.75);
        // The insertion happens after every section is collected, so later inserts at fixed
        // indexes count the summary as well.
        sections.insert(summary_pos - 1, section(HEADINGS_SUMMARY, summary, h));
    }
    if (a.style == u"상담유도형"_s || a.style == u"광고형"_s) {
        const QString s = section(HEADINGS_CONSULT, _local_pick(rng, fill(CONSULT_POOL)), plan.heading);
        // Consult goes at index 4, or at the end of a shorter list. Column, inserted next at index
        // 2, can push it one place back.
        sections.insert(std::min<qsizetype>(4, sections.size()), s);
    }
    if (a.style == u"칼럼형"_s)
        sections.insert(std::min<qsizetype>(2, sections.size()),
                        section(HEADINGS_COLUMN, _local_pick(rng, fill(COLUMN_POOL)), true));

    // Drop repeated paragraphs (same text, whitespace aside) before closing and contact.
    QStringList paragraphs;
    QSet<QString> seen;
    // The opening goes through the duplicate check too, so a section repeating it is the one
    // dropped.
    QStringList walk = {opening};
    walk += sections;
    for (const QString &p : walk) {
        const QString tidy = tidy_paragraph(p);
        const QString key = paragraph_key(tidy);
        if (tidy.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        paragraphs.append(tidy);
    }

    {
        // Closing and contact are added after the check, so they are neither tidied nor dropped as
        // repeats.
        const QString entry = _local_pick(rng, fill(CLOSING_POOL));
        const bool h = maybe(0.7);
        paragraphs.append(section(HEADINGS_CLOSING, entry, h));
    }
    paragraphs.append(_local_contact_line(a.company, a.phone, &rng));

    const int target_max = LOCAL_TARGET_MAX[level];
    if (paragraphs.size() > target_max) {
        QStringList cut = {paragraphs.first()};
        // The cut keeps the first paragraph, target_max − 3 of the middle, and the last two. For
        // example, level 0 with 10 paragraphs gives 1 + 5 + 2 = 8.
        cut += paragraphs.mid(1, target_max - 3);
        cut += paragraphs.mid(paragraphs.size() - 2);
        paragraphs = cut;
    }
    // Prompt-leakage removal runs only here; the FAQ return above skips it.
    return {title, _remove_prompt_leakage(join_nonblank(paragraphs))};
}

} // namespace brevanta
