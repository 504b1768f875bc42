#pragma once
// Province and metropolitan-city names as readers meet them: titles never open with the
// formal name ("서울특별시", "제주특별자치도"); where such a city leads a place keyword, the
// common short name stands in for it ("서울", "부산", "세종", "제주", "강원", "전북").

#include <QString>
#include <QStringList>

namespace brevanta {

// Formal province and metropolitan names, longest first ("제주특별자치도", ..., "경기도").
const QStringList &upper_region_names();
bool is_upper_region_name(const QString &token);
// A metropolitan or special city ("서울특별시", "세종특별자치시"): a city that may lead a
// place keyword under its short name.
bool is_metropolitan_name(const QString &token);
// "서울특별시" gives "서울", "제주특별자치도" gives "제주"; any other text comes back as it is.
QString common_short_region_name(const QString &token);
// The city part of a region as a title place keyword: a leading province dropped when more
// follows ("강원특별자치도 강릉시" gives "강릉시"), a leading metropolitan city shortened
// ("서울특별시 강남구" gives "서울 강남구").
QString readable_city(const QString &city);

// The region as readers see it in a body, keywords and hashtags: the clean display value
// (no bracket copy, board address or "전체").
QString reader_region(const QString &region);

} // namespace brevanta
