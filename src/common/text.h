#pragma once
// Text helpers that count in Unicode code points and treat whitespace the Unicode way.
// Every limit, cut and slice in the program goes through these, never QString::size().

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <string>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

// Regex options for patterns whose \s \w \d must match Unicode, as in Python 3.
inline constexpr QRegularExpression::PatternOptions UNICODE_RE =
    QRegularExpression::UseUnicodePropertiesOption;

// Python's str.isspace() for one code point.
bool is_space(char32_t cp);

// Code points of a text, and back.
QList<char32_t> to_code_points(const QString &s);
QString from_code_points(const QList<char32_t> &cps);
QString from_code_point(char32_t cp);

// len(s) in code points.
qsizetype cp_len(const QString &s);
// s[:n] in code points (n < 0 means from the end, as in Python).
QString cp_left(const QString &s, qsizetype n);
// s[-n:] in code points.
QString cp_right(const QString &s, qsizetype n);
// s[start:end] in code points with Python's slice rules (negatives count from the end).
QString cp_slice(const QString &s, qsizetype start, qsizetype end);
// s[start:] in code points.
QString cp_mid(const QString &s, qsizetype start);
// The code point at index i (Python's s[i], negatives from the end); 0 when out of range.
char32_t cp_at(const QString &s, qsizetype i);

// s.strip() / lstrip() / rstrip() with Unicode whitespace.
QString py_strip(const QString &s);
QString py_lstrip(const QString &s);
QString py_rstrip(const QString &s);
// s.strip(chars) / lstrip(chars) / rstrip(chars): strip any of the given characters.
QString py_strip_chars(const QString &s, const QString &chars);
QString py_lstrip_chars(const QString &s, const QString &chars);
QString py_rstrip_chars(const QString &s, const QString &chars);

// s.split() with no argument: runs of Unicode whitespace, no empty parts.
QStringList split_ws(const QString &s);
// " ".join(s.split()): collapse whitespace runs to one blank and trim.
QString collapse_ws(const QString &s);
// s.splitlines(): \n, \r\n, \r and the other Unicode line breaks; no trailing empty part.
QStringList split_lines(const QString &s);
// Non-empty stripped lines of a multi-line text (the usual list-box/text-area reading).
QStringList nonempty_stripped_lines(const QString &s);

// Appends keeping first occurrences only; drops empties when asked.
QStringList dedupe_keep_order(const QStringList &items, bool drop_empty = true);

// std::string (UTF-8) <-> QString.
inline QString qs(const std::string &s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string ss(const QString &s) { return s.toStdString(); }

} // namespace brevanta
