/*
 * Looks up a region's cafe board address in three steps. It first tries the entry for the cleaned
 * region, then the map key with the most code points that matches it, then the trimmed default.
 */
#include "core/profiles/board_map.h"

#include "common/text.h"
#include "content/region_names.h"

#include <QRegularExpression>

#include <algorithm>

namespace brevanta {

namespace {

QString without_blanks(const QString &s)
{
    // Removes every Unicode whitespace run, so "서울 강남구" and "서울강남구" compare equal.
    static const QRegularExpression ws(u"\\s+"_s, UNICODE_RE);
    QString out = s;
    out.remove(ws);
    return out;
}

} // namespace

QString naver_category_for_region(const QString &region, const RegionBoardEntries &map_entries,
                                  const QHash<QString, QString> &category_by_region,
                                  const QString &default_category)
{
    const QString fallback = py_strip(default_category);
    const QString rr = _clean_region_display_value(region);
    const QString own = py_strip(category_by_region.value(rr));
    if (!own.isEmpty())
        return own;
    if (map_entries.isEmpty())
        return fallback;
    // Longest key first, so "서울 강남구" wins over "서울" for a district of 강남구.
    RegionBoardEntries entries = map_entries;
    // stable_sort keeps map order among keys of equal length, so the earlier entry wins a tie.
    std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
        return cp_len(without_blanks(a.first)) > cp_len(without_blanks(b.first));
    });
    const QString target = without_blanks(rr);
    for (const auto &[key, address] : entries) {
        const QString k = without_blanks(_clean_region_display_value(key));
        if (k.isEmpty())
            continue;
        // Matching works both ways: a region of just "서울" also matches a longer key such as "서울
        // 강남구", which sorts first.
        if (k == target || target.contains(k) || k.contains(target))
            return address;
    }
    return fallback;
}

} // namespace brevanta
