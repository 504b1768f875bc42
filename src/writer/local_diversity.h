#pragma once
// The local diversity pass: one job drawn from the options and the region (writer/job.h),
// its body told in the trade's order from the tagged sentence tables (writer/job_story.h),
// a title whose topic the body shows, then the finishing pass. On the local path this is
// the post the user sees.

#include "content/content_args.h"
#include "quality/recent_texts.h"
#include "writer/local_types.h"

#include <QStringList>

namespace brevanta {

inline constexpr int LOCAL_DIVERSE_TITLE_MAX = 48;

// Distinct place keywords of a region, most local first ("권선동", "수원시", "수원",
// "수원시 권선동"). The salt is accepted and not used.
QStringList _local_region_choices(const QString &region, const QString &salt = QString());
// Service keywords without spaces; never empty.
QStringList _local_job_keywords(const QString &job, const QString &symptom, const QString &request,
                                const QString &work);

// At most 48 characters; the incoming title is only a fallback. Draws its own job.
QString _local_diverse_title(const QString &title, const ContentArgs &args,
                             const QStringList &recent_titles, const QString &diversity_salt);
QString _local_diverse_title(const QString &title, const ContentArgs &args, const RecentTexts &recent,
                             const QString &diversity_salt);
// Reads neither the incoming title and body nor the recent lists (kept for the call shape).
// Draws its own job; the whole pass below draws one job for title and body.
QString _local_diverse_body(const QString &title, const QString &body, const ContentArgs &args,
                            const QStringList &recent_openings, const QStringList &recent_bodies,
                            const QString &diversity_salt);

// Each step guarded on its own: a failing step leaves the previous stage's value.
TitleBody _enhance_local_template_diversity(const QString &title, const QString &body,
                                            const ContentArgs &args, const QStringList &recent_titles,
                                            const QStringList &recent_openings,
                                            const QStringList &recent_bodies,
                                            const QString &diversity_salt);
// The same against recent texts prepared once, for a search that runs many attempts.
TitleBody _enhance_local_template_diversity(const QString &title, const QString &body,
                                            const ContentArgs &args, const RecentTexts &recent,
                                            const QString &diversity_salt);

} // namespace brevanta
