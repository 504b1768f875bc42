#pragma once
// Penalties and picks built on the similarity measure: how much a new title or body
// repeats the recent ones, whether a body is too close to them, and the least repetitive
// title among candidates. Recent lists are newest first; missing lists count as empty.
// Every check comes twice: with plain lists (prepared for the one call) and with a
// RecentTexts prepared once, which gives the same results without redoing that work.
// All functions are pure and never fail.

#include "quality/recent_texts.h"

#include <QString>
#include <QStringList>

namespace brevanta {

// 0.72 x maximum + 0.28 x mean similarity to the first 20 recent titles.
double _title_similarity_penalty(const QString &title, const QStringList &recent_titles = {});
double _title_similarity_penalty(const QString &title, const RecentTexts &recent);

// Opening and signature similarities against the first 12 recent openings and bodies.
double _body_similarity_penalty(const QString &body, const QStringList &recent_bodies = {},
                                const QStringList &recent_openings = {});
double _body_similarity_penalty(const QString &body, const RecentTexts &recent);

// Maximum opening similarity >= 0.78, maximum body similarity >= 0.68 or body penalty >= 0.61.
bool _is_too_similar_body(const QString &body, const QStringList &recent_bodies = {},
                          const QStringList &recent_openings = {});
bool _is_too_similar_body(const QString &body, const RecentTexts &recent);

// 0.42 x title penalty + 0.58 x body penalty. Note: openings come before bodies here.
double _combined_diversity_penalty(const QString &title, const QString &body,
                                   const QStringList &recent_titles = {},
                                   const QStringList &recent_openings = {},
                                   const QStringList &recent_bodies = {});
double _combined_diversity_penalty(const QString &title, const QString &body, const RecentTexts &recent);

// Everything the generation asks of one attempt, from one pass over the recent texts.
struct DiversityVerdict {
    double title_penalty = 0.0;
    double body_penalty = 0.0;
    bool too_similar_body = false;
    // Equal to _combined_diversity_penalty with the same texts.
    double combined_penalty() const { return 0.42 * title_penalty + 0.58 * body_penalty; }
};
DiversityVerdict diversity_verdict(const QString &title, const QString &body, const RecentTexts &recent);

// The candidate least similar to the first 20 recent titles (short or long ones pay a
// little extra); the empty text when there is no usable candidate.
QString _pick_diverse_title(const QStringList &candidates, const QStringList &recent_titles = {});
QString _pick_diverse_title(const QStringList &candidates, const RecentTexts &recent);

// 1.0 when the title equals a recent one after normalisation, else the largest similarity
// to any recent title (all of them, no cap).
double _title_reuse_score(const QString &title, const QStringList &recent_titles = {});
double _title_reuse_score(const QString &title, const RecentTexts &recent);
// Whether _title_reuse_score would reach the threshold; stops at the first recent title
// that does and skips those too different in length to reach it.
bool title_reuse_reaches(const QString &title, const RecentTexts &recent, double threshold);

} // namespace brevanta
