#pragma once
// Topic phrase pools for the author's comment under a published cafe article.

#include <QList>
#include <QString>
#include <QStringList>

namespace brevanta {

struct CommentTopic {
    QString name;
    QStringList triggers;
    QStringList phrases;
};

// The topics in table order, and the pool used when no topic matches.
const QList<CommentTopic> &naver_comment_topics();
const QStringList &naver_comment_default_phrases();

} // namespace brevanta
