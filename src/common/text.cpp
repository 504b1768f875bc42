/*
 * Implements Python-like string helpers over QString's UTF-16 units. A high surrogate followed by
 * a low one is one code point; a lone surrogate stays its own. The slicing functions take a fast
 * path on surrogate-free text, where units and code points coincide, and otherwise convert to a
 * code-point list and back. Whitespace tests look at single units, so nothing outside the Basic
 * Multilingual Plane counts as space. The split, strip and collapse helpers all share is_space.
 */
#include "common/text.h"

namespace brevanta {

bool is_space(char32_t c)
{
    // Python's str.isspace(): Unicode White_Space plus the ASCII separators 0x1c..0x1f.
    switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D:
    case 0x1C: case 0x1D: case 0x1E: case 0x1F: case 0x20:
    case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        // U+2000 to U+200A are a run of spaces that the switch does not list one by one.
        return c >= 0x2000 && c <= 0x200A;
    }
}

QList<char32_t> to_code_points(const QString &s)
{
    QList<char32_t> out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s.at(i);
        // A high surrogate forms a pair only when a low one follows; a lone or final one is
        // appended as its unit value.
        if (c.isHighSurrogate() && i + 1 < n && s.at(i + 1).isLowSurrogate()) {
            out.append(QChar::surrogateToUcs4(c, s.at(i + 1)));
            ++i;
        } else {
            out.append(c.unicode());
        }
    }
    return out;
}

QString from_code_point(char32_t cp)
{
    if (QChar::requiresSurrogates(cp)) {
        const QChar pair[2] = {QChar(QChar::highSurrogate(cp)), QChar(QChar::lowSurrogate(cp))};
        return QString(pair, 2);
    }
    return QString(QChar(char16_t(cp)));
}

QString from_code_points(const QList<char32_t> &cps)
{
    QString out;
    out.reserve(cps.size());
    for (char32_t cp : cps) {
        if (QChar::requiresSurrogates(cp)) {
            out.append(QChar(QChar::highSurrogate(cp)));
            out.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            out.append(QChar(char16_t(cp)));
        }
    }
    return out;
}

static bool has_surrogates(const QString &s)
{
    for (QChar c : s)
        if (c.isSurrogate())
            return true;
    return false;
}

qsizetype cp_len(const QString &s)
{
    qsizetype n = 0;
    const qsizetype size = s.size();
    for (qsizetype i = 0; i < size; ++i) {
        // Follows the same pairing rule as to_code_points, so the count equals
        // to_code_points(s).size().
        if (s.at(i).isHighSurrogate() && i + 1 < size && s.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

// Python slice bounds normalisation.
static void norm_slice(qsizetype len, qsizetype &start, qsizetype &end)
{
    // For example, with len 5, start -2 becomes 3, end -10 clamps to 0 and end 99 becomes 5. An
    // empty or reversed range is left to the caller.
    if (start < 0)
        start = std::max<qsizetype>(0, start + len);
    if (end < 0)
        end = std::max<qsizetype>(0, end + len);
    start = std::min(start, len);
    end = std::min(end, len);
}

QString cp_slice(const QString &s, qsizetype start, qsizetype end)
{
    // Without surrogates, a unit index is a code-point index, so the slice works on the QString
    // directly.
    if (!has_surrogates(s)) {
        norm_slice(s.size(), start, end);
        if (end <= start)
            return QString();
        return s.mid(start, end - start);
    }
    const QList<char32_t> cps = to_code_points(s);
    norm_slice(cps.size(), start, end);
    if (end <= start)
        return QString();
    return from_code_points(cps.mid(start, end - start));
}

QString cp_left(const QString &s, qsizetype n)
{
    return cp_slice(s, 0, n);
}

QString cp_right(const QString &s, qsizetype n)
{
    if (n <= 0)
        return QString();
    // For "abcde" with n 2, this slices from -2 to 5 and gives "de". An n beyond the length clamps
    // the start to 0 and returns the whole text.
    return cp_slice(s, -n, cp_len(s));
}

QString cp_mid(const QString &s, qsizetype start)
{
    // An end far beyond any length clamps to the length in norm_slice, which gives s[start:].
    return cp_slice(s, start, std::numeric_limits<qsizetype>::max() / 2);
}

char32_t cp_at(const QString &s, qsizetype i)
{
    // Converts the whole text on every call, so each lookup costs time linear in the text's
    // length.
    const QList<char32_t> cps = to_code_points(s);
    if (i < 0)
        i += cps.size();
    if (i < 0 || i >= cps.size())
        return 0;
    return cps.at(i);
}

static bool is_space_at(const QString &s, qsizetype i, qsizetype *width)
{
    const QChar c = s.at(i);
    *width = 1;
    if (c.isSurrogate())
        return false; // no whitespace outside the BMP
    return is_space(c.unicode());
}

QString py_lstrip(const QString &s)
{
    qsizetype i = 0, w = 1;
    // The width is always 1 here, so a surrogate pair ends the scan as a non-space unit.
    while (i < s.size() && is_space_at(s, i, &w))
        i += w;
    return s.mid(i);
}

QString py_rstrip(const QString &s)
{
    qsizetype e = s.size(), w = 1;
    while (e > 0 && is_space_at(s, e - 1, &w))
        --e;
    return s.left(e);
}

QString py_strip(const QString &s)
{
    return py_rstrip(py_lstrip(s));
}

static bool in_chars(const QList<char32_t> &set, char32_t c)
{
    return set.contains(c);
}

// Walks code points from either end without converting the text (a surrogate pair is one
// character, a lone surrogate its own); the finishing pass strips every paragraph.
QString py_lstrip_chars(const QString &s, const QString &chars)
{
    const QList<char32_t> set = to_code_points(chars);
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < n && s.at(i + 1).isLowSurrogate();
        const char32_t cp = pair ? QChar::surrogateToUcs4(c, s.at(i + 1)) : char32_t(c.unicode());
        // The strip set is compared by code point, so a non-BMP character in chars removes the
        // whole pair, never half of it.
        if (!in_chars(set, cp))
            break;
        i += pair ? 2 : 1;
    }
    return s.mid(i);
}

QString py_rstrip_chars(const QString &s, const QString &chars)
{
    const QList<char32_t> set = to_code_points(chars);
    qsizetype e = s.size();
    while (e > 0) {
        const QChar c = s.at(e - 1);
        // Walking backwards, a low surrogate joins the high one before it; a lone low surrogate is
        // tested by its own value.
        const bool pair = c.isLowSurrogate() && e >= 2 && s.at(e - 2).isHighSurrogate();
        const char32_t cp = pair ? QChar::surrogateToUcs4(s.at(e - 2), c) : char32_t(c.unicode());
        if (!in_chars(set, cp))
            break;
        e -= pair ? 2 : 1;
    }
    return s.left(e);
}

QString py_strip_chars(const QString &s, const QString &chars)
{
    return py_rstrip_chars(py_lstrip_chars(s, chars), chars);
}

QStringList split_ws(const QString &s)
{
    QStringList out;
    qsizetype i = 0, w = 1;
    const qsizetype n = s.size();
    while (i < n) {
        while (i < n && is_space_at(s, i, &w))
            i += w;
        if (i >= n)
            break;
        qsizetype j = i;
        // The word ends at the first space unit; the outer loop then skips the run of spaces from
        // there.
        while (j < n && !is_space_at(s, j, &w))
            ++j;
        out.append(s.mid(i, j - i));
        i = j;
    }
    return out;
}

QString collapse_ws(const QString &s)
{
    // The same as split_ws(s).join(' ') in one pass: it runs on every filled phrase, and
    // most are already tidy, so those come back shared without a copy.
    const qsizetype n = s.size();
    if (n == 0)
        return QString();
    const QChar *in = s.constData();
    // Tidy means that every space unit is a plain blank following a non-space. "a b" is tidy; "a
    // b", "a\tb" and " a" are not.
    bool tidy = true;
    bool after_space = true; // a leading space is not tidy either
    for (qsizetype i = 0; i < n && tidy; ++i) {
        const char16_t c = in[i].unicode();
        if (is_space(c)) {
            tidy = c == u' ' && !after_space;
            after_space = true;
        } else {
            after_space = false;
        }
    }
    // A trailing blank leaves after_space set, so "a " is rebuilt; all-space input also falls
    // through to the rebuild.
    if (tidy && !after_space)
        return s;
    // The output can only shrink, so n units always suffice, and the buffer is truncated at the
    // end.
    QString out(n, Qt::Uninitialized);
    QChar *w = out.data();
    QChar *const begin = w;
    bool gap = false;
    for (qsizetype i = 0; i < n; ++i) {
        // Surrogate units are never whitespace, so a unit-wise test is exact.
        if (is_space(in[i].unicode())) {
            // A gap is recorded only after some text has been written, which drops leading space.
            // A trailing gap is never flushed.
            gap = w != begin;
            continue;
        }
        if (gap) {
            *w++ = u' ';
            gap = false;
        }
        *w++ = in[i];
    }
    if (w == begin)
        return QString();
    out.truncate(w - begin);
    return out;
}

QStringList split_lines(const QString &s)
{
    // Python's str.splitlines() boundaries.
    QStringList out;
    const qsizetype n = s.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s.at(i).unicode();
        const bool brk = c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C || c == 0x1C || c == 0x1D
                         || c == 0x1E || c == 0x85 || c == 0x2028 || c == 0x2029;
        if (!brk)
            continue;
        out.append(s.mid(start, i - start));
        // \r\n counts as one break, and a lone \r or \n breaks on its own, so "a\r\nb\rc" gives a,
        // b, c.
        if (c == u'\r' && i + 1 < n && s.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // A final break adds no empty part: "a\n" gives only "a", while "a\n\nb" keeps the empty
    // middle line.
    if (start < n)
        out.append(s.mid(start));
    return out;
}

QStringList nonempty_stripped_lines(const QString &s)
{
    QStringList out;
    for (const QString &line : split_lines(s)) {
        const QString t = py_strip(line);
        if (!t.isEmpty())
            out.append(t);
    }
    return out;
}

QStringList dedupe_keep_order(const QStringList &items, bool drop_empty)
{
    QStringList out;
    // Comparison is exact, so items that differ only in case or spacing stay distinct; the
    // first-seen order is kept.
    QSet<QString> seen;
    for (const QString &it : items) {
        if (drop_empty && it.isEmpty())
            continue;
        if (seen.contains(it))
            continue;
        seen.insert(it);
        out.append(it);
    }
    return out;
}

} // namespace brevanta
