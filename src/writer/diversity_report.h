#pragma once
// How varied the output of a set of options is: N posts written in a row through the same
// pipeline as the window (dispatcher, title-keyword rule, finishing pass, recent memory and
// a history of their own), each measured against the posts before it with the program's
// repetition checks, and each checked against the rules every post must keep.

#include "content/content_args.h"
#include "writer/local_types.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace brevanta {

struct DiversityRun {
    ContentArgs args; // region and the options (window defaults in the CLI)
    int count = 100;
    bool random_options = false; // every option but the region drawn anew for each post
    bool strict_title_keyword = true;
};

struct RepeatedSentence {
    QString text;
    int posts = 0; // in how many posts it appears
};

struct PostFault {
    int index = 0; // 1-based number of the post
    QString reason;
};

// Sentences of a set of posts (12 characters or more, split at . ? ! and line breaks).
struct SentenceFigures {
    int total = 0;
    int distinct = 0;
    int most_posts = 0; // the most posts one sentence appears in
};

struct DiversityReport {
    int count = 0;
    int titles_passed = 0;                      // title penalty below 0.72 against the 20 titles before
    int bodies_passed = 0;                      // body check passed against the 12 bodies before
    double mean_title_similarity = 0.0;         // over every pair of titles
    QList<RepeatedSentence> repeated_sentences; // most repeated first
    SentenceFigures sentences;
    QList<PostFault> faults;                    // broken rules, one entry per post and rule
    QList<TitleBody> posts;
};

SentenceFigures sentence_figures(const QList<TitleBody> &posts);
// The sentences of one body as the figures count them.
QStringList post_sentences(const QString &body);

// Writes the posts and measures them. The user's history file is never read or written.
DiversityReport run_diversity(const DiversityRun &run);

// The rules every generated post keeps: the title opens with a place keyword of the region
// (never a province or metropolitan name), carries the job's keyword when strict, fits 70
// characters and holds no phrase twice; title and body hold no contact detail, no
// placeholder mark, no "전체", no particle that disagrees with an option value, and nothing
// that contradicts the options (job_consistency).
QStringList post_rule_faults(const TitleBody &post, const ContentArgs &args, bool strict_title_keyword);

// True when two different word spans of the title read the same with blanks removed.
bool has_repeated_phrase(const QString &title);

// The report as the CLI prints it (Korean).
QString format_diversity_report(const DiversityReport &report, const DiversityRun &run);

} // namespace brevanta
