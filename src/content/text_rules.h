#pragma once
// Small text operations shared by the region and title rules. All count in code points
// and treat whitespace the Unicode way (common/text.h), and none of them can fail.

#include <QString>
#include <QStringList>

namespace brevanta {

// Every run of two or more whitespace characters becomes one blank; a single tab or
// line break stays as it is.
QString squeeze_ws_runs(const QString &s);

// The text with all whitespace removed.
QString remove_ws(const QString &s);

// Blanks and commas stripped from both ends / from the end.
QString strip_blanks_commas(const QString &s);
QString rstrip_blanks_commas(const QString &s);

// The first n code points with blanks and commas stripped from the end.
QString cut_rstrip(const QString &s, qsizetype n);

// Bracket groups: "[" up to the next "]". With min_inner 0 empty groups count too.
// replace_bracket_groups puts `with` in place of every group; bracket_contents returns
// the inner texts of the groups that have at least min_inner characters.
QString replace_bracket_groups(const QString &s, const QString &with, int min_inner = 0);
QStringList bracket_contents(const QString &s, int min_inner = 1);

// Letters, digits and the underscore: what a whole-word test treats as part of a word.
bool is_word_char(char32_t cp);

// Whether any of the needles occurs in the text (plain, case-sensitive substring test).
bool contains_any(const QString &text, const QStringList &needles);

} // namespace brevanta
