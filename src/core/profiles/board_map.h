#pragma once
// Which cafe board a region's posts go to in Naver Cafe mode. The map text itself is parsed
// by the state model (AppState::_parse_naver_region_category_map); this is the lookup.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace brevanta {

using RegionBoardEntries = QList<QPair<QString, QString>>; // (clean region, address), map order

// Board address of a post for region: the region's own address, else the address of the map
// entry with the longest key that equals, contains or lies in the region (blanks ignored),
// else default_category (trimmed).
QString naver_category_for_region(const QString &region, const RegionBoardEntries &map_entries,
                                  const QHash<QString, QString> &category_by_region,
                                  const QString &default_category);

} // namespace brevanta
