#pragma once
// Rotation of the region-site map (XE board mode): which map key comes next under the
// three pick modes, and the concrete region a key stands for. Pure functions; the state
// model keeps the map, the rotation list and the recent regions.

#include "common/random.h"
#include "core/regions/tree.h"

#include <QString>
#include <QStringList>

namespace brevanta {

// Pick modes of the region-site map, in the order the settings offer them.
const QStringList &MAPPING_PICK_MODES();
inline constexpr char16_t MAPPING_MODE_SHUFFLE[] = u"셔플순환";
inline constexpr char16_t MAPPING_MODE_ROTATE[] = u"순환";
inline constexpr char16_t MAPPING_MODE_RANDOM[] = u"랜덤";

// Region returned when none is found and none is required.
inline constexpr char16_t REGION_NOT_CHOSEN[] = u"지역 미선택";

// Next key of the map (keys in map order). Empty text when there is no usable key.
// "순환" goes through the keys in sorted order; "랜덤" draws; anything else shuffles.
QString next_mapping_region_key(const QStringList &map_keys, const QString &mode, QStringList &cycle,
                                const QStringList &recent_regions, Rng &rng);

// The region a map key stands for: a random district of its province and city when the
// tree knows districts there (the region just used avoided), else the key itself.
QString region_for_mapping_key(const QString &key, const RegionTree &tree,
                               const QStringList &recent_regions, Rng &rng);

} // namespace brevanta
