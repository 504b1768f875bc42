/*
 * Works on the article region list, its address table and the recent-region list, all passed by
 * reference, for RegionController. Adding and removing clean each value to a region key first, so
 * view lines and raw regions address the same entries. Picks come from the selected list, in turn
 * through a cycle list or at random, and otherwise from the picker selection and the region tree.
 * safe_region_pool filters pools through the recent regions, which touch_recent_region keeps
 * newest first and capped at RECENT_REGIONS_MAX.
 */
#include "core/regions/picks.h"

#include "common/text.h"
#include "content/region_names.h"
#include "quality/content_finishing.h"

#include <QSet>

namespace brevanta {

QStringList clean_article_region_list(const QStringList &entries)
{
    QStringList out;
    for (const QString &e : entries)
        out << _clean_region_display_value(e);
    // Cleaned values are de-duplicated keeping the first occurrence.
    return dedupe_keep_order(out);
}

QString article_region_display_line(const QString &region, const QString &category)
{
    if (category.isEmpty())
        return region;
    return region + u"  →  "_s + category;
}

QString category_for_selected_region(const QHash<QString, QString> &category_by_region,
                                     const QString &region, const QString &default_category)
{
    // The table is keyed by the cleaned region; a blank stored address falls back to the stripped
    // default.
    const QString stored = py_strip(category_by_region.value(_clean_region_display_value(region)));
    if (!stored.isEmpty())
        return stored;
    return py_strip(default_category);
}

AddRegionsOutcome add_article_regions(QStringList &list, QHash<QString, QString> &category_by_region,
                                      const QStringList &regions, const QString &address)
{
    AddRegionsOutcome out;
    out.address = py_strip(address);
    // Regions {A, A, B} added to list {B} give added 1 and updated 2, since the second A is
    // already present.
    for (const QString &raw : regions) {
        const QString r = _clean_region_display_value(raw);
        if (r.isEmpty())
            continue;
        if (!list.contains(r)) {
            list << r;
            ++out.added;
        } else {
            ++out.updated;
        }
        // An empty address leaves a region's stored address untouched.
        if (!out.address.isEmpty())
            category_by_region.insert(r, out.address);
    }
    return out;
}

QString add_regions_message(const AddRegionsOutcome &o)
{
    // Any addition takes priority in the message over updates.
    if (o.added > 0) {
        const QString suffix = o.address.isEmpty() ? QString() : u"\n게시판주소: "_s + o.address;
        return u"지역 %1개를 선택 목록에 추가했습니다."_s.arg(o.added) + suffix;
    }
    if (o.updated > 0) {
        if (!o.address.isEmpty())
            return u"이미 등록된 지역의 게시판주소를 갱신했습니다.\n게시판주소: "_s + o.address;
        return u"이미 등록된 지역입니다."_s;
    }
    return u"새로 추가된 지역이 없습니다."_s;
}

void remove_article_regions(QStringList &list, QHash<QString, QString> &category_by_region,
                            const QStringList &lines)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString r = _clean_region_display_value(lines.at(i));
        // removeAll drops every copy of the region, and its stored address goes with it.
        list.removeAll(r);
        category_by_region.remove(r);
    }
}

QStringList safe_region_pool(const QStringList &pool, const QStringList &recent_regions)
{
    return _avoid_recent_region_from_pool(pool, recent_regions);
}

bool same_members(const QStringList &a, const QStringList &b)
{
    // Sets ignore order and duplicates, so a reordered pool keeps the current cycle.
    return QSet<QString>(a.cbegin(), a.cend()) == QSet<QString>(b.cbegin(), b.cend());
}

QString pick_from_selected_article_regions(const QStringList &pool, QStringList &cycle,
                                           const QStringList &recent_regions, bool random_on, Rng &rng)
{
    if (pool.isEmpty())
        return {};
    // A single region is returned even when it was used recently.
    if (pool.size() == 1)
        return pool.first();
    const QStringList safe = safe_region_pool(pool, recent_regions);
    if (random_on)
        return rng.choice_or_empty(safe);
    // With pool {A, B, C}, cycle [A, B, C] and A recent, A goes to the back, B is returned and the
    // cycle becomes [C, A, B]; only one recent region is skipped per pick.
    if (cycle.isEmpty() || !same_members(cycle, pool))
        cycle = pool;
    QString picked = cycle.takeFirst();
    if (!safe.contains(picked)) {
        cycle.append(picked);
        picked = cycle.takeFirst();
    }
    cycle.append(picked);
    return picked;
}

QString pick_article_region_for_naver(const QString &list_pick, bool random_on, const PickerSelection &sel,
                                      const RegionTree &tree, const QStringList &article_regions,
                                      const QStringList &recent_regions, Rng &rng)
{
    if (!list_pick.isEmpty())
        return list_pick;
    const QString shown = current_region_string_display(sel.sido, sel.sig, sel.dong);
    if (!random_on)
        return shown;
    const QString all = QString::fromUtf16(REGION_ALL);
    QStringList candidates;
    if (!sel.sido.isEmpty()) {
        // A chosen city with no specific district draws from that city's leaves, no city draws
        // from the whole province, and a specific district still draws from its city.
        if (!sel.sig.isEmpty() && sel.sig != all && (sel.dong.isEmpty() || sel.dong == all))
            candidates = tree.leaf_regions_under(sel.sido, sel.sig);
        else if (sel.sig.isEmpty() || sel.sig == all)
            candidates = tree.leaf_regions_under(sel.sido, QString());
        else
            candidates = tree.leaf_regions_under(sel.sido, sel.sig);
    }
    if (candidates.isEmpty())
        candidates = article_regions;
    // The tree, then the database's region list, then the shown region are tried in that order.
    if (candidates.isEmpty() && !shown.isEmpty())
        candidates = {shown};
    candidates = safe_region_pool(candidates, recent_regions);
    return rng.choice_or_empty(candidates);
}

void touch_recent_region(QStringList &recent_regions, const QString &region)
{
    if (region.isEmpty())
        return;
    // The region moves to the front: [B, A] touched with A becomes [A, B].
    recent_regions.removeAll(region);
    recent_regions.prepend(region);
    while (recent_regions.size() > RECENT_REGIONS_MAX)
        recent_regions.removeLast();
}

} // namespace brevanta
