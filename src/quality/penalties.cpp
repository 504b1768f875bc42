/*
 * Scores how much a new title or body repeats recent ones, decides whether a body is too close,
 * and picks the least repetitive title candidate. Every result is built on text_similarity over
 * normalised UTF-16 units. Each public check has a plain-list form, which cleans the list and caps
 * it before preparing it, and a RecentTexts form that takes already prepared spans. The two forms
 * share one private helper, so both produce the same score from the same texts. Body checks
 * compare a body's opening against recent openings and its signature against recent bodies.
 */
#include "quality/penalties.h"

#include "common/text.h"
#include "quality/body_forms.h"

#include <algorithm>
#include <string>
#include <vector>

namespace brevanta {

namespace {

using Prepared = std::span<const CompareText>;

// Result of one walk over the prepared texts; when stopped is set, only that flag can be trusted.
struct Spread {
    double max = 0.0;
    double mean = 0.0;
    bool stopped = false; // a similarity reached stop_at; max and mean are incomplete
};

// Maximum and mean of the similarities of one normalised text to each of the others;
// no others counts as the single value 0.0. The mean adds in list order. With stop_at,
// the walk ends at the first similarity that reaches it (the caller only needs to know).
Spread spread_against(std::u16string_view text, Prepared others, double stop_at = 2.0)
{
    // An empty list gives max and mean 0.0, so a title or body with no history costs nothing.
    if (others.empty())
        return {};
    Spread s;
    double sum = 0.0;
    bool first = true;
    for (const CompareText &o : others) {
        const double v = text_similarity(text, o);
        // The check runs before the value is folded in, so a stopped walk returns the values
        // gathered before that text.
        if (v >= stop_at) {
            s.stopped = true;
            return s;
        }
        // The first similarity seeds the maximum instead of the 0.0 default.
        s.max = first ? v : std::max(s.max, v);
        first = false;
        sum += v;
    }
    // Reached only when the walk did not stop, so the mean always divides over the whole list.
    s.mean = sum / double(others.size());
    return s;
}

// Trims the list and drops blanks and repeats before cutting, so cap counts usable entries from
// the front of the list.
std::vector<CompareText> prepare_first(const QStringList &items, int cap)
{
    return prepare_compare_texts(clean_recent_list(items).mid(0, cap));
}

std::u16string units_of(const QString &text)
{
    std::u16string out;
    normalize_compare_units(text, out);
    return out;
}

double title_penalty(const QString &title, Prepared recent)
{
    // A blank title scores 0.0 without being normalised.
    if (recent.empty() || py_strip(title).isEmpty())
        return 0.0;
    const Spread s = spread_against(units_of(title), recent);
    // Example: max 0.9 and mean 0.5 give 0.648 + 0.14 = 0.788.
    return 0.72 * s.max + 0.28 * s.mean;
}

// Each one is reached by a maximum or by the weighted penalty in BodySpread::too_similar, and each
// ends a walk early in too_similar_body.
constexpr double TOO_SIMILAR_OPENING = 0.78;
constexpr double TOO_SIMILAR_BODY = 0.68;
constexpr double TOO_SIMILAR_PENALTY = 0.61;

struct BodySpread {
    Spread opening;
    Spread body;
    double penalty() const
    {
        // The weights sum to 1.0. Example: opening max 0.5, mean 0.3, body max 0.6, mean 0.4 give
        // 0.16 + 0.024 + 0.276 + 0.056 = 0.516, under 0.61.
        return 0.32 * opening.max + 0.08 * opening.mean + 0.46 * body.max + 0.14 * body.mean;
    }
    bool too_similar() const
    {
        return opening.max >= TOO_SIMILAR_OPENING || body.max >= TOO_SIMILAR_BODY
            || penalty() >= TOO_SIMILAR_PENALTY;
    }
};

// The two short forms of a body, normalised for matching.
struct BodyUnits {
    std::u16string opening, signature;
    explicit BodyUnits(const QString &body)
        : opening(units_of(_extract_body_opening(body))), signature(units_of(_extract_body_signature(body)))
    {
    }
};

// Full walks, no early stop, so both penalty() and too_similar() can be read from the result.
BodySpread body_spread(const BodyUnits &b, Prepared openings, Prepared bodies)
{
    return {spread_against(b.opening, openings), spread_against(b.signature, bodies)};
}

// The openings are short and tried first: a body whose opening repeats a recent one is
// dropped before any of the long signatures is matched.
bool too_similar_body(const BodyUnits &b, Prepared openings, Prepared bodies)
{
    BodySpread s;
    s.opening = spread_against(b.opening, openings, TOO_SIMILAR_OPENING);
    // A stopped opening walk means some opening reached 0.78, the first test of too_similar(), so
    // the answer matches a full walk.
    if (s.opening.stopped)
        return true;
    s.body = spread_against(b.signature, bodies, TOO_SIMILAR_BODY);
    // Only when neither walk stopped are both spreads complete, so the weighted penalty is
    // computed from full values.
    return s.body.stopped || s.too_similar();
}

QString pick_diverse_title(const QStringList &candidates, Prepared recent)
{
    // Candidates are compared after space runs are collapsed and ends stripped; the first copy of
    // each distinct text is kept in order.
    QStringList pool;
    for (const QString &c : candidates) {
        const QString t = py_strip(collapse_space_runs(c));
        if (!t.isEmpty() && !pool.contains(t))
            pool.append(t);
    }
    if (pool.isEmpty())
        return QString();
    QString best;
    // Above any reachable score, so the first candidate that is not dropped always becomes the
    // best.
    double best_score = 999.0;
    std::u16string units;
    const double n = double(recent.size());
    for (const QString &entry : pool) {
        const qsizetype len = cp_len(entry);
        // Lengths are counted in code points.
        const bool odd_length = len < 16 || len > 50;
        normalize_compare_units(entry, units);
        // The score only grows as similarities add up, so a candidate is dropped as soon as
        // what it has gathered already reaches the best score (the earliest entry wins ties).
        double max = 0.0, sum = 0.0;
        bool first = true, dropped = false;
        for (const CompareText &r : recent) {
            const double v = text_similarity(units, r);
            max = first ? v : std::max(max, v);
            first = false;
            sum += v;
            // A lower bound on the final score: the maximum never falls and the sum only grows,
            // while n stays the whole list size.
            double bound = 0.75 * max + 0.25 * (sum / n);
            if (odd_length)
                bound += 0.06;
            // Dropping on equality, with the strict test below, keeps the earlier entry when
            // scores tie.
            if (bound >= best_score) {
                dropped = true;
                break;
            }
        }
        if (dropped)
            continue;
        // With no recent titles the loop never runs and every score is just the length charge.
        // Example: length 10, max 0.4, mean 0.2 give 0.3 + 0.05 + 0.06 = 0.41.
        double score = 0.75 * max + 0.25 * (recent.empty() ? 0.0 : sum / n);
        if (odd_length)
            score += 0.06;
        if (score < best_score) {
            best_score = score;
            best = entry;
        }
    }
    return best;
}

double reuse_score(const QString &title, Prepared all)
{
    if (all.empty() || py_strip(title).isEmpty())
        return 0.0;
    const std::u16string t = units_of(title);
    double best = 0.0;
    for (const CompareText &r : all) {
        // An exact normalised match returns at once; an empty normalised title never counts as
        // one.
        if (!t.empty() && t == r.normalized())
            return 1.0;
        // The length bound skips texts that cannot beat the best so far, so the result is the same
        // as a full scan.
        if (similarity_upper_bound(t.size(), r.size()) > best)
            best = std::max(best, text_similarity(t, r));
    }
    return best;
}

} // namespace

double _title_similarity_penalty(const QString &title, const QStringList &recent_titles)
{
    // The blank check comes before the list is prepared, skipping that work.
    if (py_strip(title).isEmpty())
        return 0.0;
    return title_penalty(title, prepare_first(recent_titles, RECENT_TITLES_CONSIDERED));
}

double _title_similarity_penalty(const QString &title, const RecentTexts &recent)
{
    return title_penalty(title, recent.titles());
}

double _body_similarity_penalty(const QString &body, const QStringList &recent_bodies,
                                const QStringList &recent_openings)
{
    // The plain-list form takes bodies before openings, but body_spread wants openings first.
    return body_spread(BodyUnits(body), prepare_first(recent_openings, RECENT_BODIES_CONSIDERED),
                       prepare_first(recent_bodies, RECENT_BODIES_CONSIDERED))
        .penalty();
}

double _body_similarity_penalty(const QString &body, const RecentTexts &recent)
{
    return body_spread(BodyUnits(body), recent.openings(), recent.bodies()).penalty();
}

bool _is_too_similar_body(const QString &body, const QStringList &recent_bodies,
                          const QStringList &recent_openings)
{
    return too_similar_body(BodyUnits(body), prepare_first(recent_openings, RECENT_BODIES_CONSIDERED),
                            prepare_first(recent_bodies, RECENT_BODIES_CONSIDERED));
}

bool _is_too_similar_body(const QString &body, const RecentTexts &recent)
{
    return too_similar_body(BodyUnits(body), recent.openings(), recent.bodies());
}

double _combined_diversity_penalty(const QString &title, const QString &body,
                                   const QStringList &recent_titles,
                                   const QStringList &recent_openings,
                                   const QStringList &recent_bodies)
{
    // Example: title penalty 0.5 and body penalty 0.4 give 0.21 + 0.232 = 0.442.
    return 0.42 * _title_similarity_penalty(title, recent_titles)
        + 0.58 * _body_similarity_penalty(body, recent_bodies, recent_openings);
}

double _combined_diversity_penalty(const QString &title, const QString &body, const RecentTexts &recent)
{
    // Same weights as the plain-list form, through DiversityVerdict::combined_penalty.
    return diversity_verdict(title, body, recent).combined_penalty();
}

DiversityVerdict diversity_verdict(const QString &title, const QString &body, const RecentTexts &recent)
{
    DiversityVerdict v;
    // The title and body spreads are each computed once and share the recent texts.
    v.title_penalty = title_penalty(title, recent.titles());
    const BodySpread b = body_spread(BodyUnits(body), recent.openings(), recent.bodies());
    v.body_penalty = b.penalty();
    v.too_similar_body = b.too_similar();
    return v;
}

QString _pick_diverse_title(const QStringList &candidates, const QStringList &recent_titles)
{
    return pick_diverse_title(candidates, prepare_first(recent_titles, RECENT_TITLES_CONSIDERED));
}

QString _pick_diverse_title(const QStringList &candidates, const RecentTexts &recent)
{
    return pick_diverse_title(candidates, recent.titles());
}

double _title_reuse_score(const QString &title, const QStringList &recent_titles)
{
    if (py_strip(title).isEmpty())
        return 0.0;
    // No cap: every cleaned recent title is compared, unlike the penalty checks.
    return reuse_score(title, prepare_compare_texts(clean_recent_list(recent_titles)));
}

double _title_reuse_score(const QString &title, const RecentTexts &recent)
{
    return reuse_score(title, recent.all_titles());
}

bool title_reuse_reaches(const QString &title, const RecentTexts &recent, double threshold)
{
    // A reuse score is never below 0.0, so any threshold at or below zero is always reached.
    if (threshold <= 0.0)
        return true;
    const Prepared all = recent.all_titles();
    if (all.empty() || py_strip(title).isEmpty())
        return false;
    const std::u16string t = units_of(title);
    for (const CompareText &r : all) {
        // An exact match scores 1.0, so a threshold above 1.0 can never be reached.
        if (!t.empty() && t == r.normalized())
            return 1.0 >= threshold;
        // The two cheap bounds run first, and the full similarity runs only when neither rules the
        // title out.
        if (similarity_upper_bound(t.size(), r.size()) >= threshold &&
            similarity_quick_bound(t, r.normalized()) >= threshold && text_similarity(t, r) >= threshold)
            return true;
    }
    return false;
}

} // namespace brevanta
