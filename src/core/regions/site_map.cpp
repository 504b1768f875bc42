/*
 * Picks the next key of the region-site map under the shuffle, rotate or random mode, and turns a
 * key into a concrete region. Both functions steer away from the most recent region through
 * safe_region_pool. The caller keeps the cycle list between calls, and next_mapping_region_key
 * rebuilds it whenever its members no longer match the usable keys.
 */
#include "core/regions/site_map.h"

#include "common/text.h"
#include "core/regions/picks.h"

#include <algorithm>

namespace brevanta {

// Built once on first use; the order is shuffle, rotate, random.
const QStringList &MAPPING_PICK_MODES()
{
    static const QStringList modes{QString::fromUtf16(MAPPING_MODE_SHUFFLE),
                                   QString::fromUtf16(MAPPING_MODE_ROTATE),
                                   QString::fromUtf16(MAPPING_MODE_RANDOM)};
    return modes;
}

QString next_mapping_region_key(const QStringList &map_keys, const QString &mode, QStringList &cycle,
                                const QStringList &recent_regions, Rng &rng)
{
    // Keys that are blank after stripping are dropped, but the kept keys stay untrimmed, so they
    // still match the map's own keys.
    QStringList keys;
    for (const QString &k : map_keys) {
        if (!py_strip(k).isEmpty())
            keys << k;
    }
    if (keys.isEmpty())
        return {};
    // The usable keys without the most recent region, as long as that leaves something; the random
    // draw and both skip checks below use it.
    const QStringList safe = safe_region_pool(keys, recent_regions);

    // Random mode draws from the safe pool and leaves cycle untouched.
    if (mode == QString::fromUtf16(MAPPING_MODE_RANDOM))
        return rng.choice_or_empty(safe);

    if (mode == QString::fromUtf16(MAPPING_MODE_ROTATE)) {
        QStringList ordered = keys;
        std::sort(ordered.begin(), ordered.end());
        // Rebuilt in sorted order when empty or when keys were added or removed since the last
        // call.
        if (cycle.isEmpty() || !same_members(cycle, keys))
            cycle = ordered;
        QString picked = cycle.takeFirst();
        // The recent region is sent to the back once and the next key is taken instead. Example:
        // cycle [B,C,A] with B recent gives C and leaves [A,B,C]. A single key is returned even
        // when it is the recent one.
        if (keys.size() > 1 && !safe.contains(picked)) {
            cycle.append(picked);
            picked = cycle.takeFirst();
        }
        // In rotate mode the picked key goes back to the end, so the cycle always holds every key.
        cycle.append(picked);
        return picked;
    }

    // Shuffle mode: the taken key is not put back, so the next call reshuffles.
    if (cycle.isEmpty() || !same_members(cycle, keys)) {
        cycle = keys;
        rng.shuffle(cycle);
    }
    QString picked = cycle.takeFirst();
    // Same skip as in rotate mode; the skipped key stays in this round and comes later.
    if (keys.size() > 1 && !safe.contains(picked)) {
        cycle.append(picked);
        picked = cycle.takeFirst();
    }
    // A drained round is refilled with a fresh shuffle at once, so the next call starts a new
    // round.
    if (cycle.isEmpty()) {
        cycle = keys;
        rng.shuffle(cycle);
    }
    return picked;
}

QString region_for_mapping_key(const QString &key, const RegionTree &tree,
                               const QStringList &recent_regions, Rng &rng)
{
    QStringList parts = split_ws(key);
    // A trailing "전체" is dropped, so "서울 강남구 전체" is read as its province and city.
    if (!parts.isEmpty() && parts.last() == QString::fromUtf16(REGION_ALL))
        parts.removeLast();
    // Keys with fewer than two words are returned as they are.
    if (parts.size() >= 2) {
        const QString sido = parts.at(0), sig = parts.at(1);
        const QStringList dists = tree.districts(sido, sig);
        if (!dists.isEmpty()) {
            QStringList pool;
            for (const QString &d : dists)
                pool << sido + u' ' + sig + u' ' + d;
            // Each candidate is a full "province city district" string, so it can match entries of
            // the recent regions.
            return rng.choice_or_empty(safe_region_pool(pool, recent_regions));
        }
    }
    // No known districts: the original key is returned, including any "전체" word.
    return key;
}

} // namespace brevanta
