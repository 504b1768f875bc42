/*
 * Builds the province → city → district tree from whitespace-separated region strings, answers the
 * pickers' queries, and formats a picker selection as region text. build strips each string, drops
 * a trailing "전체", and files the first word as the province, the second as the city and the rest,
 * joined, as one district. The query methods read tree_ back out as sorted lists.
 * leaf_regions_under and range_candidates combine those lists into full region strings.
 */
#include "core/regions/tree.h"

#include "common/text.h"

#include <algorithm>

namespace brevanta {

namespace {

// Takes the list by value, so the sort works on a copy that is then returned.
QStringList sorted(QStringList items)
{
    std::sort(items.begin(), items.end());
    return items;
}

} // namespace

RegionTree RegionTree::build(const QStringList &regions)
{
    RegionTree t;
    const QString all = QString::fromUtf16(REGION_ALL);
    for (const QString &raw : regions) {
        const QString text = py_strip(raw);
        if (text.isEmpty())
            continue;
        // Words are split only after the outer whitespace is stripped.
        QStringList parts = split_ws(text);
        // "경기 전체" becomes the one-word entry "경기", which is filed as a province known only as a
        // whole.
        if (!parts.isEmpty() && parts.last() == all)
            parts.removeLast();
        if (parts.isEmpty())
            continue;
        // operator[] creates the province on first sight. The branches below create the city the
        // same way, with an empty district set.
        auto &cities = t.tree_[parts.at(0)];
        if (parts.size() == 1) {
            cities[all];
        } else if (parts.size() == 2) {
            cities[parts.at(1)];
        } else {
            // "경기 화성시 봉담읍 수영리" files the district "봉담읍 수영리" under 경기 / 화성시. The set drops repeated
            // districts.
            cities[parts.at(1)].insert(parts.mid(2).join(u' '));
        }
    }
    return t;
}

bool RegionTree::has_city(const QString &sido, const QString &sig) const
{
    auto it = tree_.constFind(sido);
    return it != tree_.cend() && it->contains(sig);
}

// QMap keys come out in ascending key order, which is why they are already sorted.
QStringList RegionTree::provinces() const { return tree_.keys(); }

QStringList RegionTree::cities(const QString &sido) const
{
    auto it = tree_.constFind(sido);
    return it == tree_.cend() ? QStringList() : it->keys();
}

QStringList RegionTree::districts(const QString &sido, const QString &sig) const
{
    // An empty province or city name gives no districts, rather than a lookup under an empty key.
    if (sido.isEmpty() || sig.isEmpty())
        return {};
    auto it = tree_.constFind(sido);
    if (it == tree_.cend())
        return {};
    auto jt = it->constFind(sig);
    if (jt == it->cend())
        return {};
    // QSet has no order, so the districts are sorted here.
    return sorted(QStringList(jt->cbegin(), jt->cend()));
}

QStringList RegionTree::city_choices(const QString &sido) const
{
    QStringList c = cities(sido);
    const QString all = QString::fromUtf16(REGION_ALL);
    // "전체" is removed only when some other city exists. A province known only as a whole still
    // offers just "전체".
    if (c.size() > 1)
        c.removeAll(all);
    return c;
}

QStringList RegionTree::district_choices(const QString &sido, const QString &sig) const
{
    // "전체" leads the list even when the city has no districts.
    QStringList out{QString::fromUtf16(REGION_ALL)};
    out += districts(sido, sig);
    return out;
}

QStringList RegionTree::leaf_regions_under(const QString &province, const QString &city) const
{
    const QString all = QString::fromUtf16(REGION_ALL);
    // An unknown or empty province widens to every province. The city check below does the same
    // within each province.
    const QStringList sds = has_province(province) ? QStringList{province} : provinces();
    QStringList out;
    for (const QString &sd : sds) {
        const QStringList sgs = has_city(sd, city) ? QStringList{city} : cities(sd);
        for (const QString &sg : sgs) {
            // The "전체" city of a whole-only province yields no leaf region.
            if (sg == all)
                continue;
            const QStringList dgs = districts(sd, sg);
            if (dgs.isEmpty()) {
                // A city without districts contributes "province city 전체" as its one leaf.
                out << sd + u' ' + sg + u' ' + all;
                continue;
            }
            for (const QString &dg : dgs) {
                if (!py_strip(dg).isEmpty())
                    out << sd + u' ' + sg + u' ' + dg;
            }
        }
    }
    // Repeats are removed and first-seen order is kept.
    return dedupe_keep_order(out);
}

QStringList RegionTree::range_candidates(const QString &sido, const QString &sig, const QString &dong) const
{
    const QString all = QString::fromUtf16(REGION_ALL);
    if (sido.isEmpty())
        return {};
    // A concrete district gives that single region without checking it against the tree.
    if (!sig.isEmpty() && !dong.isEmpty() && dong != all)
        return {sido + u' ' + sig + u' ' + dong};
    if (!sig.isEmpty())
        return leaf_regions_under(sido, sig);
    // Only a province is chosen: every leaf of that province. An unknown province widens to all
    // provinces.
    return leaf_regions_under(sido, QString());
}

QStringList unique_trimmed_regions(const QStringList &regions)
{
    QStringList out;
    out.reserve(regions.size());
    for (const QString &r : regions)
        out << py_strip(r);
    return dedupe_keep_order(out);
}

QString current_region_string_display(const QString &sido, const QString &sig, const QString &dong)
{
    const QString all = QString::fromUtf16(REGION_ALL);
    // Examples: ("서울","","") gives "서울 전체"; ("서울","강남구","") and ("서울","강남구","전체") both give "서울
    // 강남구 전체".
    if (sido.isEmpty())
        return {};
    if (sig.isEmpty())
        return sido + u' ' + all;
    if (!dong.isEmpty() && dong != all)
        return sido + u' ' + sig + u' ' + dong;
    return sido + u' ' + sig + u' ' + all;
}

} // namespace brevanta
