// Region tree behind the pickers, the shown region and the range / leaf lists.
#include "core/regions/tree.h"

#include <QTest>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

class TestRegionTree final : public QObject {
    Q_OBJECT

private slots:
    void whole_province_and_city_entries()
    {
        // "서울 전체" becomes a city named 전체 under 서울.
        const RegionTree t = RegionTree::build({u"서울 전체"_s, u"서울 강남구 전체"_s, u"서울 강남구 역삼동"_s});
        QCOMPARE(t.provinces(), QStringList{u"서울"_s});
        // cities() lists 전체 after 강남구, but city_choices() hides it because a real city exists.
        QCOMPARE(t.cities(u"서울"_s), (QStringList{u"강남구"_s, u"전체"_s}));
        QCOMPARE(t.city_choices(u"서울"_s), QStringList{u"강남구"_s});
        QCOMPARE(t.district_choices(u"서울"_s, u"강남구"_s), (QStringList{u"전체"_s, u"역삼동"_s}));
        // The whole-city entry has no districts of its own.
        QVERIFY(t.districts(u"서울"_s, u"전체"_s).isEmpty());
    }

    void village_stays_with_its_district()
    {
        // Words after the city stay together as one district; the blank entry and the lone 전체 add
        // no province.
        const RegionTree t = RegionTree::build({u"경기 화성시 봉담읍 수영리"_s, u"  "_s, u"전체"_s});
        QCOMPARE(t.districts(u"경기"_s, u"화성시"_s), QStringList{u"봉담읍 수영리"_s});
        QCOMPARE(t.provinces(), QStringList{u"경기"_s});
    }

    void province_known_only_as_whole()
    {
        const RegionTree t = RegionTree::build({u"세종 전체"_s});
        // A province known only as a whole offers 전체 as its only city and its only district.
        QCOMPARE(t.city_choices(u"세종"_s), QStringList{u"전체"_s});
        QCOMPARE(t.district_choices(u"세종"_s, u"전체"_s), QStringList{u"전체"_s});
        // The city "전체" is not a leaf: nothing concrete lies under a whole-only province.
        QVERIFY(t.leaf_regions_under(u"세종"_s, QString()).isEmpty());
    }

    void shown_region_data()
    {
        QTest::addColumn<QString>("sido");
        QTest::addColumn<QString>("sig");
        QTest::addColumn<QString>("dong");
        QTest::addColumn<QString>("shown");
        // No province shows nothing at all. A missing city or district counts as 전체, and a
        // whole-only province shows "세종 전체 전체", since the city 전체 and the district 전체 are both
        // joined.
        QTest::addRow("nothing") << QString() << QString() << u"전체"_s << QString();
        QTest::addRow("province only") << u"서울"_s << QString() << u"전체"_s << u"서울 전체"_s;
        QTest::addRow("city, whole") << u"서울"_s << u"강남구"_s << u"전체"_s << u"서울 강남구 전체"_s;
        QTest::addRow("city, no district") << u"서울"_s << u"강남구"_s << QString() << u"서울 강남구 전체"_s;
        QTest::addRow("district") << u"서울"_s << u"강남구"_s << u"역삼동"_s << u"서울 강남구 역삼동"_s;
        QTest::addRow("whole-only province") << u"세종"_s << u"전체"_s << u"전체"_s << u"세종 전체 전체"_s;
    }
    void shown_region()
    {
        QFETCH(QString, sido);
        QFETCH(QString, sig);
        QFETCH(QString, dong);
        QFETCH(QString, shown);
        QCOMPARE(current_region_string_display(sido, sig, dong), shown);
    }

    void range_candidates_data()
    {
        QTest::addColumn<QString>("sido");
        QTest::addColumn<QString>("sig");
        QTest::addColumn<QString>("dong");
        QTest::addColumn<QStringList>("expected");
        // 전체 as district adds each district of the city, sorted.
        QTest::addRow("city whole adds each district")
            << u"서울"_s << u"강남구"_s << u"전체"_s
            << QStringList{u"서울 강남구 삼성동"_s, u"서울 강남구 역삼동"_s};
        QTest::addRow("one district") << u"서울"_s << u"강남구"_s << u"역삼동"_s << QStringList{u"서울 강남구 역삼동"_s};
        // A province alone adds every leaf under it. "서울 마포구 전체" counts as a leaf because nothing
        // lies below it, while "서울 전체" does not.
        QTest::addRow("province") << u"서울"_s << QString() << u"전체"_s
                                  << QStringList{u"서울 강남구 삼성동"_s, u"서울 강남구 역삼동"_s, u"서울 마포구 전체"_s};
        QTest::addRow("nothing chosen") << QString() << QString() << QString() << QStringList{};
    }
    void range_candidates()
    {
        QFETCH(QString, sido);
        QFETCH(QString, sig);
        QFETCH(QString, dong);
        QFETCH(QStringList, expected);
        const RegionTree t = RegionTree::build(
            {u"서울 전체"_s, u"서울 강남구 역삼동"_s, u"서울 강남구 삼성동"_s, u"서울 마포구 전체"_s, u"부산 중구 중앙동"_s});
        QCOMPARE(t.range_candidates(sido, sig, dong), expected);
    }

    void unknown_names_widen_to_all()
    {
        // An unknown province and city widen to every leaf in the tree, sorted.
        const RegionTree t = RegionTree::build({u"서울 강남구 역삼동"_s, u"부산 중구 중앙동"_s});
        QCOMPARE(t.leaf_regions_under(u"없는도"_s, u"없는시"_s),
                 (QStringList{u"부산 중구 중앙동"_s, u"서울 강남구 역삼동"_s}));
    }

    void database_regions_are_trimmed_and_unique()
    {
        // Entries are trimmed, empty ones dropped, and a duplicate after trimming is dropped too;
        // first-seen order is kept.
        QCOMPARE(unique_trimmed_regions({u" 서울 강남구 "_s, u""_s, u"서울 강남구"_s, u"부산 전체"_s}),
                 (QStringList{u"서울 강남구"_s, u"부산 전체"_s}));
    }
};

QTEST_GUILESS_MAIN(TestRegionTree)
#include "test_region_tree.moc"
