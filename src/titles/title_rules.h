#pragma once
// The three rules every title passes before it is shown or posted: it opens with a short
// place keyword of its region, it carries the job's main service keyword, and it fits a
// length limit. All pure; lengths count code points.

#include <QString>
#include <QStringList>

namespace brevanta {

// Default limit of the region and keyword rules and the cut of the title joiners.
inline constexpr int TITLE_MAX_CHARS = 70;
// Default limit of _smart_trim_title and of the finishing pass.
inline constexpr int SMART_TRIM_MAX_CHARS = 48;

QString _force_title_region_prefix(const QString &title, const QString &region, int max_len = TITLE_MAX_CHARS);
QString _ensure_title_keyword(const QString &title, const QString &region, const QString &job,
                              int max_len = TITLE_MAX_CHARS);
QString _smart_trim_title(const QString &title, int max_len = SMART_TRIM_MAX_CHARS);

// The place keywords a title may open with, in the order the prefix rule picks from; a
// province never leads them and a metropolitan city goes by its short name ("서울 역삼동").
QStringList title_place_candidates(const QString &region);
// Drops every later word span that repeats an earlier one, blanks ignored ("… 찬바람 약함
// 확인 후 찬바람약함" loses the second copy and the dangling "후"); one-character words stay.
QString drop_repeated_title_phrases(const QString &title);

} // namespace brevanta
