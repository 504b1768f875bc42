#pragma once
// Penalties and picks built on the similarity measure: how much a new title or body
// repeats the recent ones, whether a body is too close to them, and the least repetitive
// title among candidates. Recent lists are newest first; missing lists count as empty.
// All functions are pure and never fail.

#include <QString>
#include <QStringList>

namespace brevanta {

inline constexpr int RECENT_TITLES_CONSIDERED = 20;
inline constexpr int RECENT_BODIES_CONSIDERED = 12;

// 0.72 x maximum + 0.28 x mean similarity to the first 20 recent titles.
double _title_similarity_penalty(const QString &title, const QStringList &recent_titles = {});

// Opening and signature similarities against the first 12 recent openings and bodies.
double _body_similarity_penalty(const QString &body, const QStringList &recent_bodies = {},
                                const QStringList &recent_openings = {});

// Maximum opening similarity >= 0.78, maximum body similarity >= 0.68 or body penalty >= 0.61.
bool _is_too_similar_body(const QString &body, const QStringList &recent_bodies = {},
                          const QStringList &recent_openings = {});

// 0.42 x title penalty + 0.58 x body penalty. Note: openings come before bodies here.
double _combined_diversity_penalty(const QString &title, const QString &body,
                                   const QStringList &recent_titles = {},
                                   const QStringList &recent_openings = {},
                                   const QStringList &recent_bodies = {});

// The candidate least similar to the first 20 recent titles (short or long ones pay a
// little extra); the empty text when there is no usable candidate.
QString _pick_diverse_title(const QStringList &candidates, const QStringList &recent_titles = {});

// 1.0 when the title equals a recent one after normalisation, else the largest similarity
// to any recent title (all of them, no cap).
double _title_reuse_score(const QString &title, const QStringList &recent_titles = {});

} // namespace brevanta
