#pragma once
// The author's short comment under a published cafe article, drawn from topic pools
// chosen by words in the post.

#include <QString>
#include <QStringList>

namespace brevanta {

class Rng;

inline constexpr int NAVER_COMMENT_MAX_CHARS = 220;

// Phrases of every topic whose trigger words occur in the post (whitespace ignored),
// in table order; the default phrases when none matches.
QStringList naver_cafe_topic_comment_pool(const QString &title, const QString &body);
// One phrase of that pool, whitespace collapsed, at most 220 characters.
QString naver_cafe_build_topic_comment(const QString &title, const QString &body, Rng &rng);
// The same with the process-wide generator.
QString naver_cafe_build_topic_comment(const QString &title, const QString &body);

} // namespace brevanta
