#pragma once
// The three-level region tree behind the province / city / district pickers, built from
// the region database's strings. Pure data and functions: no widgets, no state model.
// Sorting is by character code (QString's operator<), as the pickers show it.

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace brevanta {

// Word that stands for "the whole area before it".
inline constexpr char16_t REGION_ALL[] = u"전체";

// province -> city -> districts. A province known only as a whole has the city "전체"
// with no districts. A district keeps every part after the city ("봉담읍 수영리").
class RegionTree final {
public:
    using Map = QMap<QString, QMap<QString, QSet<QString>>>;
    RegionTree() = default;
    explicit RegionTree(Map tree) : tree_(std::move(tree)) {}
    static RegionTree build(const QStringList &regions);
    const Map &map() const { return tree_; }

    bool isEmpty() const { return tree_.isEmpty(); }
    bool has_province(const QString &sido) const { return tree_.contains(sido); }
    bool has_city(const QString &sido, const QString &sig) const;

    QStringList provinces() const;                     // sorted
    QStringList cities(const QString &sido) const;     // sorted, "전체" included
    QStringList districts(const QString &sido, const QString &sig) const; // sorted

    // Choices of the city picker: the sorted cities without "전체" unless it is the only one.
    QStringList city_choices(const QString &sido) const;
    // Choices of the district picker: "전체" followed by the sorted districts.
    QStringList district_choices(const QString &sido, const QString &sig) const;

    // Concrete regions under a province or city; unknown names widen to all of the level.
    QStringList leaf_regions_under(const QString &province, const QString &city) const;
    // Regions under the pickers' selection ("현재 범위 하위 전체 추가").
    QStringList range_candidates(const QString &sido, const QString &sig, const QString &dong) const;

private:
    Map tree_;
};

// Every region of the database in order, trimmed, blanks and repeats dropped.
QStringList unique_trimmed_regions(const QStringList &regions);

// The region shown by the three pickers.
QString current_region_string_display(const QString &sido, const QString &sig, const QString &dong);

} // namespace brevanta
