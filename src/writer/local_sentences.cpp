/*
 * Draws sentences without repetition: each SentenceDraw remembers every text it has handed out, so
 * repeated paragraph calls on one object never return a sentence twice; each pick is then filled
 * from values and its whitespace collapsed.
 */
#include "writer/local_sentences.h"

#include "common/text.h"
#include "writer/local_toolkit.h"

#include <vector>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

SentenceDraw::SentenceDraw(Rng &rng, const QHash<QString, QString> &values) : rng_(rng), values_(values)
{
}

QString SentenceDraw::draw(const QStringList &pool)
{
    // The unused sentences by address: no list of copies per draw.
    thread_local std::vector<const QString *> left;
    left.clear();
    for (const QString &s : pool)
        if (!used_.contains(s))
            left.push_back(&s);
    if (left.empty())
        return QString();
    const QString picked = *left[std::size_t(rng_.index(qsizetype(left.size())))];
    // Keyed by text, so a sentence listed in both tables is still drawn only once.
    used_.insert(picked);
    return collapse_ws(fill_placeholders(picked, values_));
}

QString SentenceDraw::paragraph(const QStringList &first, const QStringList &second)
{
    const QString a = draw(first);
    const QString b = draw(second);
    return py_strip(a + u' ' + b);
}

} // namespace brevanta
