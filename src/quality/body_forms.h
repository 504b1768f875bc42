#pragma once
// The short forms under which bodies are remembered and compared: paragraphs, the opening
// and the signature, plus the small list and blank-run helpers the quality checks share.

#include <QString>
#include <QStringList>

namespace brevanta {

inline constexpr int BODY_OPENING_MAX_CHARS = 90;
inline constexpr int BODY_SIGNATURE_MAX_CHARS = 760;

// Splits at every blank-line separator (a line break, any whitespace, another line break);
// pieces trimmed, empty ones dropped.
QStringList split_paragraphs(const QString &body);

// Runs of two or more whitespace characters become one blank; single ones stay as they are.
QString collapse_space_runs(const QString &text);

// Entries trimmed, empty ones dropped (how every recent list is read).
QStringList clean_recent_list(const QStringList &items);

// The body before its first "업체명:" (all of it when there is none): the part every post
// does not share.
QString body_before_contact(const QString &body);
// The pieces of text between sentence ends (".", "?", "!" before whitespace) and line
// breaks, untrimmed and unfiltered; each caller normalises them its own way.
QStringList split_sentences(const QString &text);

// The first paragraph without its "업체명:" lines, trimmed, first 90 characters.
QString _extract_body_opening(const QString &body);
// The body up to its first "업체명:", first 3 paragraphs joined by blanks, blank runs
// collapsed, cut to max_len characters.
QString _extract_body_signature(const QString &body, int max_len = BODY_SIGNATURE_MAX_CHARS);

} // namespace brevanta
