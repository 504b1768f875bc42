#pragma once
// A local post told as one job in the trade's order: the inquiry, arrival, what was
// measured, the cause, the work (leak repaired, nitrogen pressure test, vacuum, charge by
// weight; or a measured top-up), the test run, advice that fits the site, the closing.
// Sentences come from tagged tables (phrases_story.cpp); the composer takes only those
// that fit the job, one paragraph per step, and the style and tone shape the frame.

#include "common/random.h"
#include "content/content_args.h"
#include "writer/job.h"

#include <QString>
#include <QStringList>

#include <span>

namespace brevanta {

class RecentPosts;

enum class StoryStep : int {
    Inquiry, Arrival, Check, Cause, Repair, Nitrogen, Vacuum, Charge, TestRun, Advice, Closing,
    Explain, Compare, Pitch, CallLead, Recommend,
    FaqCause, FaqWork, FaqResult, FaqCost,
    CvInquiry, CvVisit, CvWork, CvResult, CvTip, CvClose, CvCall, CvPitch,
    CvFaq, CvExplain, CvCompare, // a review's own FAQ, column and comparison parts
    Work,      // the whole work told in one paragraph (short posts): headings only
    VacCharge, // vacuum and charge told in one paragraph: headings only
    Count
};

// One sentence of the tables: the step it tells, its place within the step's paragraph
// (slots are told in order), the jobs it fits (job_tag), and its text with {marks}.
struct StoryLine {
    StoryStep step;
    int slot;
    quint64 tags;
    const char16_t *text;
};

struct StoryHeading {
    StoryStep step;
    bool seo; // carries the place and the service word ("SEO정보형")
    const char16_t *text;
    quint64 tags = 0; // the jobs it fits, as for a StoryLine ("찾아낸 원인" only over a leak found)
};

std::span<const StoryLine> story_lines();
std::span<const StoryHeading> story_headings();
// Title topics: facts of the job the body always shows.
std::span<const StoryLine> title_topics();

// The body of one post (paragraphs separated by a blank line), the contact paragraph last.
// With known, each line prefers a wording no earlier post told.
QString compose_job_body(const Job &job, const ContentArgs &args, Rng &rng, const QString &contact,
                         const RecentPosts *known = nullptr);
// Title candidates for the job: the place, one blank, the service word once, and a topic
// whose facts the body states (every value a topic names appears in body).
QStringList job_title_candidates(const Job &job, const ContentArgs &args, Rng &rng, int count,
                                 const QString &body);

// The 해요체 of a 합니다체 text (tone "친근체").
QString friendly_endings(const QString &text);
// The 합니다체 of a review written in 해요체 (tone "격식체" in the customer's voice).
QString formal_endings(const QString &text);

} // namespace brevanta
