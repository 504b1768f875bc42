#pragma once
// Shared helpers of the writer tests.

#include "content/vocab.h"
#include "writer/local_toolkit.h"

#include <QRegularExpression>
#include <QStringList>

namespace brevanta::testing {

using namespace Qt::Literals::StringLiterals;

inline QStringList paragraphs_of(const QString &body)
{
    QStringList out;
    for (const QString &p : body.split(u"\n\n"_s)) {
        if (!p.trimmed().isEmpty())
            out.append(p);
    }
    return out;
}

// The window's defaults with a region.
inline ContentArgs sample_args(const QString &style = u"정보형"_s, const QString &length = u"중간"_s)
{
    ContentArgs a = default_content_args();
    a.region = u"경기도 수원시 권선동"_s;
    a.style = style;
    a.length = length;
    return a;
}

// The i-th combination of option values: every vocabulary walked at its own pace so that
// a few hundred posts touch every value of every list.
inline ContentArgs varied_args(int i, const QStringList &regions)
{
    ContentArgs a = default_content_args();
    int stride = 1;
    for (const Vocabulary &v : vocabularies()) {
        const QStringList &values = *v.values;
        if (!values.isEmpty())
            *a.field_by_name(QString::fromLatin1(v.field)) = values.at((i * stride + i / 7) % values.size());
        stride = stride % 5 + 2;
    }
    a.region = regions.at(i % regions.size());
    return a;
}

} // namespace brevanta::testing
