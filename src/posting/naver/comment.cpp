/*
 * Builds the author's comment for a published cafe article. The post's text, with whitespace
 * removed, is checked against each topic's trigger words, and one phrase is drawn at random from
 * the gathered pool.
 */
#include "posting/naver/comment.h"

#include "common/random.h"
#include "common/text.h"
#include "posting/naver/comment_phrases.h"

namespace brevanta {

QStringList naver_cafe_topic_comment_pool(const QString &title, const QString &body)
{
    // Only the first 5000 code points of title and body are searched. Whitespace is then dropped
    // so that a trigger still matches when the post splits it with spaces or line breaks.
    const QString joined = cp_left(title + u' ' + body, 5000);
    QString text;
    for (char32_t cp : to_code_points(joined))
        if (!is_space(cp))
            text += from_code_point(cp);
    QStringList pool;
    for (const CommentTopic &topic : naver_comment_topics()) {
        const bool hit = std::any_of(topic.triggers.begin(), topic.triggers.end(),
                                     [&](const QString &w) { return text.contains(w); });
        if (hit)
            pool += topic.phrases;
    }
    return pool.isEmpty() ? naver_comment_default_phrases() : pool;
}

QString naver_cafe_build_topic_comment(const QString &title, const QString &body, Rng &rng)
{
    QStringList pool = naver_cafe_topic_comment_pool(title, body);
    rng.shuffle(pool);
    return cp_left(collapse_ws(rng.choice(pool)), NAVER_COMMENT_MAX_CHARS);
}

QString naver_cafe_build_topic_comment(const QString &title, const QString &body)
{
    return SharedRng::instance().with([&](Rng &r) { return naver_cafe_build_topic_comment(title, body, r); });
}

} // namespace brevanta
