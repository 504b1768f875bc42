#include "quality/contact_cleaning.h"

#include "common/text.h"
#include "quality/quality_phrases.h"

#include <QRegularExpression>

namespace brevanta {

namespace {

QString label_alternation()
{
    QStringList escaped;
    for (const QString &label : contact_labels())
        escaped.append(QRegularExpression::escape(label));
    return u"(?:"_s + escaped.join(u'|') + u")"_s;
}

constexpr QRegularExpression::PatternOptions LABEL_OPTIONS =
    UNICODE_RE | QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption;

// A line that starts (after whitespace, possibly over empty lines) with a label and a colon.
const QRegularExpression &label_line_re()
{
    static const QRegularExpression re(u"^\\s*"_s + label_alternation() + u"\\s*[:：][^\\n]*"_s, LABEL_OPTIONS);
    return re;
}

// A label and a colon inside a line, with at least one character after it.
const QRegularExpression &label_phrase_re()
{
    static const QRegularExpression re(label_alternation() + u"\\s*[:：]\\s*[^\\n]+"_s, LABEL_OPTIONS);
    return re;
}

// Optional area code (0 and one or two digits, maybe a separator), three or four digits,
// an optional separator, four digits; never part of a longer run of digits.
const QRegularExpression &phone_number_re()
{
    static const QRegularExpression re(u"(?<!\\d)(?:0\\d{1,2}[-. ]?)?\\d{3,4}[-. ]?\\d{4}(?!\\d)"_s, UNICODE_RE);
    return re;
}

QString digits_only(const QString &text)
{
    QString out;
    for (const char32_t cp : to_code_points(text))
        if (QChar::isDigit(cp))
            out.append(from_code_point(cp));
    return out;
}

// Whether the text holds `run` decimal digits in a row as the patterns' \\d sees them (any
// script). A phone number always ends in four.
bool has_decimal_digit_run(const QString &text, int run)
{
    const qsizetype n = text.size();
    int seen = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        char32_t cp = c.unicode();
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
            cp = QChar::surrogateToUcs4(c, text.at(++i));
        seen = QChar::isDigit(cp) ? seen + 1 : 0;
        if (seen >= run)
            return true;
    }
    return false;
}

bool has_blank_run(const QString &text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (blank(text.at(i)) && blank(text.at(i - 1)))
            return true;
    }
    return false;
}

// Whether three line breaks follow one another with nothing but (possible) whitespace
// between them, as the break-run pattern needs. Generous on what counts as whitespace, so
// a text it rejects can never match.
bool may_have_break_run(const QString &text)
{
    int breaks = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n') {
            if (++breaks >= 3)
                return true;
        } else if (!(u <= 0x20 || u == 0x85 || u == 0xA0 || u == 0x180E || c.isSpace() || c.isSurrogate())) {
            breaks = 0;
        }
    }
    return false;
}

} // namespace

QString _remove_forbidden_contact_company(const QString &text, const QString &company, const QString &phone)
{
    static const QRegularExpression blank_runs(u"[ \\t]{2,}"_s);
    static const QRegularExpression break_runs(u"\\n\\s*\\n\\s*\\n+"_s, UNICODE_RE);

    const QString co = py_strip(company);
    const QString ph = py_strip(phone);
    QString out = text;
    // Both label patterns need a colon and the number pattern a digit: most texts have
    // neither, and the scans are what this cleaning costs.
    if (out.contains(u':') || out.contains(u'：')) {
        out.remove(label_line_re());
        out.remove(label_phrase_re());
    }
    if (!ph.isEmpty()) {
        out.remove(ph);
        const QString digits = digits_only(ph);
        if (!digits.isEmpty())
            out.remove(digits);
    }
    if (has_decimal_digit_run(out, 4))
        out.remove(phone_number_re());
    // Short names (two characters) are too likely to be ordinary words to remove.
    if (cp_len(co) >= 3)
        out.remove(co);
    for (const auto &[phrase, replacement] : forbidden_promise_replacements())
        out.replace(phrase, replacement);
    // Most texts have neither run; the regex passes cost more than the scans.
    if (has_blank_run(out))
        out.replace(blank_runs, u" "_s);
    if (may_have_break_run(out))
        out.replace(break_runs, u"\n\n"_s);
    return py_strip_chars(out, u" ,\n\t"_s);
}

} // namespace brevanta
