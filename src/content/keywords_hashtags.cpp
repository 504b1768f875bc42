/*
 * Builds the keyword and hashtag text from nine content values and a region entry. The region is
 * cleaned and placed first, and repeated values are dropped. Each value then yields a plain
 * keyword plus one prefixed with the region, and a hashtag plus one joined to the region. Each
 * list is deduplicated and cut to 20.
 */
#include "content/keywords_hashtags.h"

#include "common/text.h"
#include "content/upper_regions.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

QString build_keywords_hashtags(const QString &job, const QString &typ, const QString &brand, const QString &envv,
                                const QString &symptom, const QString &request, const QString &refrigerant,
                                const QString &work, const QString &region_entry)
{
    // Keywords and hashtags are read by people: the clean region, never "…전체".
    const QString region = reader_region(region_entry);
    // The region leads, so every other token can be paired with it.
    const QStringList tokens =
        dedupe_keep_order({region, job, typ, brand, envv, symptom, request, refrigerant, work});

    QStringList keywords;
    for (const QString &t : tokens) {
        // For region "강남구" and job "에어컨 청소" this adds "강남구 에어컨 청소" before "에어컨 청소". The region
        // token itself is added once, without a prefix.
        if (!region.isEmpty() && t != region)
            keywords.append(region + u' ' + t);
        keywords.append(t);
    }
    // Drops keywords shorter than two by cp_len, such as an empty region or value.
    keywords.removeIf([](const QString &k) { return cp_len(k) < 2; });
    keywords = dedupe_keep_order(keywords).mid(0, 20);

    const QString region_compact = QString(region).remove(u' ');
    QStringList tags;
    for (const QString &t : tokens) {
        // Slashes and blanks are removed, so "벽걸이/스탠드" becomes "#벽걸이스탠드".
        const QString rest = QString(t).remove(u'/').remove(u' ');
        if (rest.isEmpty())
            continue;
        tags.append(u'#' + rest);
        // The joined tag is skipped when the value already holds the compact region, which avoids
        // tags like "#강남구강남구".
        if (!region.isEmpty() && !rest.contains(region_compact))
            tags.append(u'#' + region_compact + rest);
    }
    tags = dedupe_keep_order(tags).mid(0, 20);

    return u"[키워드]\n"_s + keywords.join(u", "_s) + u"\n\n[해시태그]\n"_s + tags.join(u' ');
}

} // namespace brevanta
