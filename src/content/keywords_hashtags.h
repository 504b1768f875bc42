#pragma once
// The keyword-and-hashtag text the window's keyword button shows.

#include <QString>

namespace brevanta {

// "[키워드]" with region-prefixed keywords, a blank line, "[해시태그]" with the hashtags.
QString build_keywords_hashtags(const QString &job, const QString &typ, const QString &brand, const QString &envv,
                                const QString &symptom, const QString &request, const QString &refrigerant,
                                const QString &work, const QString &region);

} // namespace brevanta
