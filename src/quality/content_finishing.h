#pragma once
// The finishing pass every generated post goes through before it is shown or posted:
// contact details and forbidden promises removed, a reused title replaced, repeated
// paragraphs dropped, and short Korean warnings for stale or keyword-stuffed posts.
// Nothing here throws on any text.

#include "quality/recent_texts.h"

#include <QString>
#include <QStringList>

namespace brevanta {

inline constexpr double TITLE_REUSE_THRESHOLD = 0.94;
inline constexpr double PARAGRAPH_REPEAT_THRESHOLD = 0.86;
inline constexpr int MAX_QUALITY_WARNINGS = 6;

struct FinishedContent {
    QString title;
    QString body;
    QStringList warnings;
};

struct TextWithWarnings {
    QString text;
    QStringList warnings;
};

FinishedContent _finalize_quality_content(const QString &title, const QString &body, const QString &region,
                                          const QString &job, const QString &brand, const QString &typ,
                                          const QString &envv, const QString &symptom, const QString &request,
                                          const QString &work, const QString &company = QString(),
                                          const QString &phone = QString(),
                                          const QStringList &recent_titles = {},
                                          const QStringList &recent_openings = {},
                                          const QStringList &recent_bodies = {}, int max_title_len = 48,
                                          const QString &diversity_salt = QString());
// The same against recent texts prepared once (for a writer that finishes many drafts).
FinishedContent _finalize_quality_content(const QString &title, const QString &body, const QString &region,
                                          const QString &job, const QString &brand, const QString &typ,
                                          const QString &envv, const QString &symptom, const QString &request,
                                          const QString &work, const QString &company, const QString &phone,
                                          const RecentTexts &recent, int max_title_len = 48,
                                          const QString &diversity_salt = QString());

// The title, cleaned and trimmed, or a fresh candidate when it repeats a recent title.
TextWithWarnings _avoid_reused_title(const QString &title, const QStringList &recent_titles,
                                     const QString &region, const QString &job, const QString &brand,
                                     const QString &typ, const QString &envv, const QString &symptom,
                                     const QString &request, const QString &work, int max_len = 48,
                                     const QString &company = QString(), const QString &phone = QString(),
                                     const QString &diversity_salt = QString());
TextWithWarnings _avoid_reused_title(const QString &title, const RecentTexts &recent, const QString &region,
                                     const QString &job, const QString &brand, const QString &typ,
                                     const QString &envv, const QString &symptom, const QString &request,
                                     const QString &work, int max_len = 48, const QString &company = QString(),
                                     const QString &phone = QString(), const QString &diversity_salt = QString());

// The title with the first suffix that makes it differ enough from the recent titles.
QString _make_unique_title_variant(const QString &title, const QStringList &recent_titles, int max_len = 48);
QString _make_unique_title_variant(const QString &title, const RecentTexts &recent_titles, int max_len = 48);

// Paragraphs that repeat one of the last 8 kept ones are dropped; paragraphs come back
// trimmed and separated by one empty line.
TextWithWarnings _dedupe_repetitive_paragraphs(const QString &body);

// Up to 16 blank-free keywords of 3 or more characters from the content fields and region.
QStringList _quality_keywords(const QString &region, const QString &job, const QString &brand,
                              const QString &typ, const QString &envv, const QString &symptom,
                              const QString &request, const QString &work);

// Zero or one warning naming keywords repeated too often.
QStringList _keyword_overuse_warnings(const QString &title, const QString &body, const QStringList &keywords);

// The pool without the most recent region (compared in clean form), unless that would
// leave nothing.
QStringList _avoid_recent_region_from_pool(const QStringList &pool, const QStringList &recent_regions);

} // namespace brevanta
