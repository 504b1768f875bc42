#pragma once
// Whether a post tells the job its options describe. Applied to local and OpenAI posts
// alike: a candidate that names another refrigerant, puts a ladder on an easy-access job or a
// second worker on a one-person job, speaks of another kind of site, pastes an option label
// into prose, joins words with a slash, or keeps a line meant for the writer loses to one
// that does none of these.

#include "content/content_args.h"

#include <QString>
#include <QStringList>

namespace brevanta {

// One Korean reason per break found (empty: the post is consistent with its options).
QStringList job_consistency(const QString &title, const QString &body, const ContentArgs &args);

// What a reader of the trade would catch in any post: a reader asked to measure the
// pressure, a shortage blamed on the installation of an old unit or a recent onset, a valve
// core or a weld called a joint, a pipe called unopened after it was opened.
QStringList trade_faults(const QString &text);

// Lines addressed to the writer or the technician rather than the reader.
bool is_writer_line(const QString &sentence);

} // namespace brevanta
