#include "writer/local_diversity.h"

#include "common/random.h"
#include "common/text.h"
#include "content/region_names.h"
#include "content/upper_regions.h"
#include "quality/body_forms.h"
#include "quality/content_finishing.h"
#include "quality/penalties.h"
#include "quality/recent_posts.h"
#include "quality/similarity.h"
#include "titles/title_keywords.h"
#include "titles/title_rules.h"
#include "writer/job.h"
#include "writer/job_consistency.h"
#include "writer/job_story.h"
#include "writer/local_toolkit.h"
#include "writer/phrases.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

namespace {

// Titles put together from parts, offered next to the fixed patterns.
constexpr int TITLE_CANDIDATES = 24;
// Bodies drawn for one post when earlier posts are known.
constexpr int LOCAL_BODY_DRAFTS = 8;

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


// The job of one post, its place keywords drawn from the region's choices.
Job job_for(const ContentArgs &a, Rng &rng)
{
    const QStringList regions = _local_region_choices(a.region);
    // A bare two-syllable dong ("우동", "교동") reads as another word: it goes with its city.
    const auto readable = [&regions](const QString &place) {
        if (cp_len(place) == 2 && place.endsWith(u'동'))
            for (const QString &other : regions)
                if (other.endsWith(u' ' + place))
                    return other;
        return place;
    };
    const QString r = readable(_local_pick(rng, regions, _local_safe_text(a.region, u"해당 지역"_s)));
    const QString r_alt = readable(_local_pick(rng, regions, r));
    return draw_job(a, r, r_alt, rng);
}

QString body_for_job(const ContentArgs &a, const Job &job, Rng &rng, const RecentPosts *known = nullptr)
{
    const QHash<QString, QString> contact_values = {
        {u"companyv"_s, _local_safe_text(a.company, u"미등록"_s)},
        {u"phonev"_s, _local_safe_text(a.phone, u"미등록"_s)}};
    return compose_job_body(job, a, rng, fill_placeholders(phrases::DIVERSE_CONTACT, contact_values), known);
}

QString title_for_job(const QString &title, const ContentArgs &a, const RecentTexts &recent, const Job &job,
                      Rng &rng, const QString &body)
{
    QStringList patterns;
    const QStringList candidates = job_title_candidates(job, a, rng, TITLE_CANDIDATES, body);
    for (const QString &t : candidates)
        if (cp_len(t) <= LOCAL_DIVERSE_TITLE_MAX)
            patterns.append(t);
    if (patterns.isEmpty())
        patterns = candidates;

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
        // A pick that reuses a phrase of three words of a recent title (the place and the
        // service word aside: "새던 자리 고치고" once is a phrase, in every third title a stock
        // one) gives way to the best pick of the titles that do not, when that one passes the
        // repetition check as well.
        if (const RecentPosts *told = recent.posts(); told && !told->empty() && !chosen.isEmpty()) {
            QSet<QString> skip;
            for (const QString &place : _local_region_choices(a.region))
                for (const QString &w : RecentPosts::title_words(place))
                    skip.insert(w);
            for (const QString &field : {a.job, a.brand, a.typ, job.values.value(u"r"_s)})
                for (const QString &w : RecentPosts::title_words(field))
                    skip.insert(w);
            if (told->title_staleness(chosen, skip) >= 2) {
                QStringList unworn;
                for (const QString &p : patterns)
                    if (told->title_staleness(p, skip) < 2)
                        unworn.append(p);
                const QString other = unworn.isEmpty() ? QString() : _pick_diverse_title(unworn, recent);
                if (!other.isEmpty()
                    && _title_similarity_penalty(other, recent) <= _title_similarity_penalty(chosen, recent) + 0.05)
                    chosen = other;
            }
        }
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
    const Job job = job_for(a, rng);
    return title_for_job(title, a, recent, job, rng, body_for_job(a, job, rng));
}

QString _local_diverse_body(const QString &title, const QString &body, const ContentArgs &a,
                            const QStringList &recent_openings, const QStringList &recent_bodies,
                            const QString &diversity_salt)
{
    Q_UNUSED(title);
    Q_UNUSED(body);
    Q_UNUSED(recent_openings);
    Q_UNUSED(recent_bodies);
    Rng rng = seeded({a.region, a.job, a.typ, a.brand, a.envv, a.symptom, a.request, a.work, a.style,
                      diversity_salt});
    const Job job = job_for(a, rng);
    return body_for_job(a, job, rng);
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
    // One job for the title and the body, so the title promises only what the body tells.
    Rng rng = seeded({a.region, a.job, a.typ, a.brand, a.envv, a.symptom, a.request, a.work, a.style,
                      a.title_style, diversity_salt});
    std::optional<Job> job;
    QString new_body = body;
    try {
        // Several drafts when earlier posts are known: the one that retells the least of them
        // (sentences, and the figures of a job in the same area) is kept.
        const RecentPosts *told = recent.posts();
        const int drafts = told && !told->empty() ? LOCAL_BODY_DRAFTS : 1;
        double best = std::numeric_limits<double>::max();
        for (int d = 0; d < drafts && best > 0; ++d) {
            Job draft_job = job_for(a, rng);
            QString draft = body_for_job(a, draft_job, rng, told);
            double stale = 0;
            if (drafts > 1) {
                // Repeated sentences (and sentence frames) per twenty, so a short draft does not
                // win by its length;
                // a draft the repetition check or the option check would refuse comes last.
                const auto sentences = double(std::max<qsizetype>(8, RecentPosts::sentence_keys(draft).size()));
                stale = (told->told_sentences(draft) + told->retold_runs(draft)) * 20.0 / sentences
                    + told->retold_figures(draft, a.region)
                    + 100.0 * double(job_consistency(QString(), draft, a).size())
                    + (_is_too_similar_body(draft, recent) ? 1000.0 : 0.0);
            }
            if (stale < best) {
                best = stale;
                job = std::move(draft_job);
                new_body = std::move(draft);
            }
        }
    } catch (const std::exception &) {
        new_body = body;
    }
    if (!job)
        job = job_for(a, rng);
    QString new_title = title;
    try {
        new_title = title_for_job(title, a, recent, *job, rng, new_body);
    } catch (const std::exception &) {
        new_title = title;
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
