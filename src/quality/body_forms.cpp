/*
 * Reduces a post body to the short forms it is compared under: paragraphs split at blank-line
 * separators, an opening taken from the first paragraph, and a signature taken from the part
 * before the contact block. split_paragraphs feeds both the opening and the signature, and
 * body_before_contact cuts the text at the company label so the signature leaves out the shared
 * contact tail. The list, blank-run and sentence helpers keep no state and are shared by the
 * quality checks.
 */
#include "quality/body_forms.h"

#include "common/text.h"

#include <QRegularExpression>

namespace brevanta {

namespace {

const QString COMPANY_LABEL = u"업체명:"_s;

} // namespace

QStringList split_paragraphs(const QString &body)
{
    // A separator runs from a line break over following whitespace to the last line break
    // inside that whitespace run.
    QStringList out;
    const qsizetype n = body.size();
    qsizetype piece_start = 0;
    qsizetype p = 0;
    auto add_piece = [&](qsizetype end) {
        const QString piece = py_strip(body.mid(piece_start, end - piece_start));
        if (!piece.isEmpty())
            out.append(piece);
    };
    while (p < n) {
        if (body.at(p) != u'\n') {
            ++p;
            continue;
        }
        qsizetype q = p + 1;
        qsizetype last_break = -1;
        // Example: for "a\n \nb" the break at 1 scans a space and then a break at 3, so last_break
        // is 3; the piece "a" is added and the next piece starts at "b".
        while (q < n && is_space(body.at(q).unicode())) {
            if (body.at(q) == u'\n')
                last_break = q;
            ++q;
        }
        // A line break with no second break in the whitespace after it stays inside the paragraph.
        if (last_break < 0) {
            ++p;
            continue;
        }
        add_piece(p);
        piece_start = last_break + 1;
        p = last_break + 1;
    }
    // The tail after the last separator; an empty or all-blank body gives no pieces.
    add_piece(n);
    return out;
}

QString collapse_space_runs(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!is_space(text.at(i).unicode())) {
            out.append(text.at(i));
            ++i;
            continue;
        }
        qsizetype e = i;
        while (e < n && is_space(text.at(e).unicode()))
            ++e;
        // Example: "a \tb" becomes "a b", while a lone tab stays a tab.
        if (e - i >= 2)
            out.append(u' ');
        else
            out.append(text.at(i));
        i = e;
    }
    return out;
}

QStringList clean_recent_list(const QStringList &items)
{
    QStringList out;
    out.reserve(items.size());
    for (const QString &s : items) {
        const QString t = py_strip(s);
        if (!t.isEmpty())
            out.append(t);
    }
    return out;
}

QString _extract_body_opening(const QString &body)
{
    const QStringList paragraphs = split_paragraphs(body);
    if (paragraphs.isEmpty())
        return QString();
    QString first = paragraphs.first();
    // The company line is contact data, not an opening: drop it with the rest of its line.
    qsizetype at = 0;
    // The search restarts at the same index because the removal shifts the text left; the line
    // break itself is kept, and each pass removes at least the label, so the loop ends.
    while ((at = first.indexOf(COMPANY_LABEL, at)) >= 0) {
        qsizetype end = first.indexOf(u'\n', at);
        if (end < 0)
            end = first.size();
        first.remove(at, end - at);
    }
    return cp_left(py_strip(first), BODY_OPENING_MAX_CHARS);
}

QString body_before_contact(const QString &body)
{
    const qsizetype at = body.indexOf(COMPANY_LABEL);
    return at >= 0 ? body.left(at) : body;
}

QStringList split_sentences(const QString &text)
{
    // The lookbehind keeps the punctuation on its sentence: "Hi. Ok!\n\nGo" splits into "Hi.",
    // "Ok!" and "Go".
    static const QRegularExpression ends(u"(?<=[.?!])\\s+|\\n+"_s);
    return text.split(ends, Qt::SkipEmptyParts);
}

QString _extract_body_signature(const QString &body, int max_len)
{
    const QString text = py_strip(body_before_contact(body));
    const QStringList paragraphs = split_paragraphs(text);
    QString joined = paragraphs.isEmpty() ? text : paragraphs.mid(0, 3).join(u' ');
    joined = py_strip(collapse_space_runs(joined));
    // A negative max_len is clamped to zero before cutting.
    return cp_left(joined, std::max(0, max_len));
}

} // namespace brevanta
