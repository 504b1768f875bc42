#pragma once
// Keeps instruction wording out of posts: known prompt-like sentences are cut from any
// title or body, local or AI-written.

#include <QString>
#include <QStringList>

namespace brevanta {

// The sentences removed, in the order they are removed.
const QStringList &prompt_leak_phrases();

// Deletes every leak phrase, squeezes three or more line breaks (with only whitespace
// between) to one blank line, runs of spaces to one space, and trims.
QString _remove_prompt_leakage(const QString &text);

} // namespace brevanta
