/*
 * Provides the whitespace, blank/comma trimming and square-bracket helpers that the region and
 * title rules build on. Surrogate halves are never taken for whitespace, so characters outside the
 * BMP pass through unchanged. scan_brackets is the single linear walk behind both bracket
 * functions. They differ only in the callbacks: one writes the replacement text and each plain
 * character, the other collects group contents.
 */
#include "content/text_rules.h"

#include "common/text.h"

#include <QChar>

namespace brevanta {

QString squeeze_ws_runs(const QString &s)
{
    QString out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        // is_space gets one UTF-16 unit, so surrogate halves are excluded first rather than tested
        // as code points.
        if (!c.isSurrogate() && is_space(c.unicode())) {
            qsizetype j = i;
            while (j < n && !s.at(j).isSurrogate() && is_space(s.at(j).unicode()))
                ++j;
            // A run of one character is copied as it is, so a lone tab survives. "a \t b" becomes
            // "a b".
            if (j - i >= 2)
                out.append(u' ');
            else
                out.append(c);
            i = j;
            continue;
        }
        out.append(c);
        ++i;
    }
    return out;
}

QString remove_ws(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (c.isSurrogate() || !is_space(c.unicode()))
            out.append(c);
    return out;
}

static bool is_blank_or_comma(QChar c)
{
    // Only the ASCII blank and the comma are trimmed here, not other whitespace.
    return c == u' ' || c == u',';
}

QString strip_blanks_commas(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && is_blank_or_comma(s.at(b)))
        ++b;
    while (e > b && is_blank_or_comma(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

QString rstrip_blanks_commas(const QString &s)
{
    qsizetype e = s.size();
    while (e > 0 && is_blank_or_comma(s.at(e - 1)))
        --e;
    return s.left(e);
}

QString cut_rstrip(const QString &s, qsizetype n)
{
    // The cut comes first and the trim second. "서울, 강남" cut to 3 gives "서울,", which trims to "서울".
    return rstrip_blanks_commas(cp_left(s, n));
}

// Walks the text once: a "[" opens a group that ends at the next "]". When there is no
// "]" after a "[" there is none after any later "[" either, so this stays linear.
template <typename OnGroup, typename OnChar>
static void scan_brackets(const QString &s, int min_inner, OnGroup on_group, OnChar on_char)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        if (s.at(i) == u'[') {
            const qsizetype close = s.indexOf(u']', i + 1);
            // Without a closing "]", the rest of the text is passed on as plain characters.
            if (close < 0) {
                for (; i < n; ++i)
                    on_char(s.at(i));
                return;
            }
            // A group shorter than min_inner is not consumed. Its "[" goes out as a plain
            // character and the scan resumes right after it. With min_inner 1, "[]x" yields three
            // plain characters.
            if (close - i - 1 >= min_inner) {
                on_group(s.mid(i + 1, close - i - 1));
                i = close + 1;
                continue;
            }
        }
        on_char(s.at(i));
        ++i;
    }
}

QString replace_bracket_groups(const QString &s, const QString &with, int min_inner)
{
    QString out;
    out.reserve(s.size());
    scan_brackets(s, min_inner, [&](const QString &) { out.append(with); }, [&](QChar c) { out.append(c); });
    return out;
}

QStringList bracket_contents(const QString &s, int min_inner)
{
    QStringList out;
    scan_brackets(s, min_inner, [&](const QString &inner) { out.append(inner); }, [](QChar) {});
    return out;
}

bool is_word_char(char32_t cp)
{
    // The char32_t overloads classify full code points, so letters outside the BMP count as word
    // characters too.
    return cp == U'_' || QChar::isLetter(cp) || QChar::isNumber(cp);
}

bool contains_any(const QString &text, const QStringList &needles)
{
    // An empty needle list gives false. An empty needle matches any text, because
    // QString::contains returns true for it.
    for (const QString &n : needles)
        if (text.contains(n))
            return true;
    return false;
}

} // namespace brevanta
