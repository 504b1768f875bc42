/*
 * Recognises formal province and metropolitan names by exact whole-token match against one fixed
 * list, and turns them into the shorter forms readers use. "Metropolitan" here means a listed name
 * that does not end in "도". readable_city drops a leading non-metropolitan name and shortens a
 * leading metropolitan one. common_short_region_name removes one of the four special suffixes from
 * any listed name.
 */
#include "content/upper_regions.h"

#include "common/text.h"
#include "content/region_names.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

const QStringList &special_suffixes()
{
    static const QStringList s = {u"특별자치시"_s, u"특별자치도"_s, u"광역시"_s, u"특별시"_s};
    return s;
}

} // namespace

const QStringList &upper_region_names()
{
    static const QStringList names = [] {
        QStringList n = {u"서울특별시"_s, u"부산광역시"_s, u"대구광역시"_s,     u"인천광역시"_s,
                         u"광주광역시"_s, u"대전광역시"_s, u"울산광역시"_s,     u"세종특별자치시"_s,
                         u"경기도"_s,     u"강원도"_s,     u"강원특별자치도"_s, u"충청북도"_s,
                         u"충청남도"_s,   u"전라북도"_s,   u"전북특별자치도"_s, u"전라남도"_s,
                         u"경상북도"_s,   u"경상남도"_s,   u"제주특별자치도"_s, u"제주도"_s};
        // Sorting is by UTF-16 length, longest first. The stable sort keeps listed order among
        // names of equal length.
        std::stable_sort(n.begin(), n.end(),
                         [](const QString &a, const QString &b) { return a.size() > b.size(); });
        return n;
    }();
    return names;
}

bool is_upper_region_name(const QString &token)
{
    // The match is exact, so a short form such as "서울" is not an upper region name.
    return upper_region_names().contains(token);
}

bool is_metropolitan_name(const QString &token)
{
    return is_upper_region_name(token) && !token.endsWith(u'도');
}

QString common_short_region_name(const QString &token)
{
    if (!is_upper_region_name(token))
        return token;
    for (const QString &suffix : special_suffixes()) {
        // "제주특별자치도" ends in "도" and so is not metropolitan, yet here it still becomes "제주". "경기도"
        // carries no special suffix and stays as it is.
        if (token.endsWith(suffix) && token.size() > suffix.size())
            return token.chopped(suffix.size());
    }
    return token;
}

QString readable_city(const QString &city)
{
    QStringList parts = split_ws(city);
    // The province is dropped only when something follows it. "경기도 수원시" gives "수원시", while "경기도"
    // alone stays.
    if (parts.size() > 1 && is_upper_region_name(parts.first()) && !is_metropolitan_name(parts.first()))
        parts.removeFirst();
    // Only a metropolitan first part is shortened. A province left alone in first place keeps its
    // formal name.
    if (!parts.isEmpty() && is_metropolitan_name(parts.first()))
        parts.first() = common_short_region_name(parts.first());
    return parts.join(u' ');
}

QString reader_region(const QString &region)
{
    return _clean_region_display_value(region);
}

} // namespace brevanta
