#pragma once
// The article region list (regions chosen for posting, each with its cafe board address)
// and the picks of the next post's region. Pure functions over the plain containers the
// state model keeps, so the rules are testable without a window.

#include "common/random.h"
#include "core/regions/tree.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace brevanta {

inline constexpr int RECENT_REGIONS_MAX = 5;

// Cleans every entry (arrow/address and brackets removed), drops blanks and repeats.
QStringList clean_article_region_list(const QStringList &entries);

// "{region}  →  {cat}" when the region has an address, else the region alone.
QString article_region_display_line(const QString &region, const QString &category);

// The region's stored address, else the default board address (trimmed).
QString category_for_selected_region(const QHash<QString, QString> &category_by_region,
                                     const QString &region, const QString &default_category);

struct AddRegionsOutcome {
    int added = 0;
    int updated = 0;
    QString address;
    bool changed() const { return added > 0 || updated > 0; }
};

// Adds cleaned regions to the list (new ones appended, known ones counted as updated) and
// stores the address for each when it is non-empty. The caller resets the rotation and
// refreshes the view when anything changed.
AddRegionsOutcome add_article_regions(QStringList &list, QHash<QString, QString> &category_by_region,
                                      const QStringList &regions, const QString &address);
// Text of the "글 지역" information box after adding.
QString add_regions_message(const AddRegionsOutcome &outcome);

// Removes the regions of the given list lines (cleaned) and forgets their addresses.
void remove_article_regions(QStringList &list, QHash<QString, QString> &category_by_region,
                            const QStringList &lines);

// The pool without the most recent region, when that leaves something.
QStringList safe_region_pool(const QStringList &pool, const QStringList &recent_regions);

// Next region of the article region list: in turn (skipping the region just used) or at
// random among the others. cycle is the rotation state; empty pool gives an empty text.
QString pick_from_selected_article_regions(const QStringList &pool, QStringList &cycle,
                                           const QStringList &recent_regions, bool random_on, Rng &rng);

// Inputs of the Naver Cafe region choice besides the list itself.
struct PickerSelection {
    QString sido, sig, dong;
};

// Region of the next Naver Cafe post. list_pick is the result of picking from the list
// (empty when the list is empty); the rest is the fall-back to the pickers.
QString pick_article_region_for_naver(const QString &list_pick, bool random_on, const PickerSelection &sel,
                                      const RegionTree &tree, const QStringList &article_regions,
                                      const QStringList &recent_regions, Rng &rng);

// Records a used region: moved to the front, at most five kept.
void touch_recent_region(QStringList &recent_regions, const QString &region);

// True when both lists hold the same regions (order and repeats aside).
bool same_members(const QStringList &a, const QStringList &b);

} // namespace brevanta
