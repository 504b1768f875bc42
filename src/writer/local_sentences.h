#pragma once
// Paragraphs put together from interchangeable sentences: each paragraph of the diversity
// pass takes two sentences that this post has not used yet, so a post never repeats a
// sentence and two posts rarely share one.

#include "common/random.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace brevanta {

class SentenceDraw final {
public:
    // values fill the marks of every sentence drawn (particles made to agree).
    SentenceDraw(Rng &rng, const QHash<QString, QString> &values);

    // One unused sentence of first, then one unused sentence of second (the same table may
    // be given twice), joined by a blank. Empty when a table has nothing left.
    QString paragraph(const QStringList &first, const QStringList &second);

private:
    QString draw(const QStringList &pool);

    Rng &rng_;
    const QHash<QString, QString> &values_;
    QSet<QString> used_;
};

} // namespace brevanta
