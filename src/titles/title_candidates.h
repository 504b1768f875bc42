#pragma once
// Local title candidates: a place-and-service "front" combined with a few keywords in
// fixed orders, one result chosen by a hash of the content and the diversity salt.
// All pure: the same arguments always give the same result.

#include <QString>
#include <QStringList>

namespace brevanta {

// The shorthand values every builder works from, computed once per call.
struct TitleShorthand {
    QString C, C2, C0, L;          // city keyword, its alternative, the plain city; local part
    QString KJ, B, E;              // main service keyword, brand, premises
    QString T0, T1;                // unit type keywords
    QString S0, S1, S2;            // symptom keywords
    QString W0, W1;                // work keywords
    QString Be0, Be1;              // benefit words
    QString Q0, Q1;                // question endings
    QString H0, H1;                // hook phrases
    QStringList fronts;            // _title_front_variants
    QString F0, F1, F2;
    QString P0, P1;                // place keywords
};

TitleShorthand title_shorthand(const QString &region, const QString &job, const QString &brand,
                               const QString &typ, const QString &envv, const QString &symptom,
                               const QString &request, const QString &work, const QString &diversity_salt);

// The three joiners that turn a candidate's parts into text.
QString title_join(const QStringList &parts);  // cut to TITLE_MAX_CHARS
QString search_join(const QStringList &parts); // no cut
QString hook_join(const QStringList &parts);   // no cut

// `items` plus copies with the first C replaced by C2, then by C0 (each when it differs).
QStringList alternate_city(const QStringList &items, const QString &C, const QString &C2, const QString &C0);

// Seed parts joined with "|".
QString seed_of(const QStringList &parts);
// The entry at _stable_index(seed, size); empty for an empty list.
QString stable_pick(const QStringList &items, const QString &seed);

QStringList _title_front_variants(const QString &region, const QString &job,
                                  const QString &diversity_salt = QString());
QStringList _region_preset_title_candidates(const QString &region, const QString &job, const QString &brand,
                                            const QString &typ, const QString &symptom, const QString &request,
                                            const QString &work, const QString &diversity_salt = QString());
QStringList _search_title_candidates(const QString &region, const QString &job, const QString &brand,
                                     const QString &typ, const QString &envv, const QString &symptom,
                                     const QString &request, const QString &work,
                                     const QString &diversity_salt = QString());
QString _pick_short_search_title(const QString &region, const QString &job, const QString &brand,
                                 const QString &typ, const QString &envv, const QString &symptom,
                                 const QString &request, const QString &work, int max_len = 38,
                                 const QString &diversity_salt = QString());
QString _pick_hook_title(const QString &region, const QString &job, const QString &brand, const QString &typ,
                         const QString &envv, const QString &symptom, const QString &request,
                         const QString &work, int max_len = 44, const QString &diversity_salt = QString());

// Score of a search-style candidate in tenths (4.0 -> 40), as used by the short pick.
int short_search_score_tenths(const QString &candidate, int max_len);

} // namespace brevanta
