#include "writer/local_sentences.h"

#include "common/text.h"
#include "writer/local_toolkit.h"

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

SentenceDraw::SentenceDraw(Rng &rng, const QHash<QString, QString> &values) : rng_(rng), values_(values)
{
}

QString SentenceDraw::draw(const QStringList &pool)
{
    QStringList left;
    for (const QString &s : pool)
        if (!used_.contains(s))
            left.append(s);
    if (left.isEmpty())
        return QString();
    const QString picked = rng_.choice(left);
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
