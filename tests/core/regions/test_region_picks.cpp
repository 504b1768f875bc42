// Article region list, the picks of the next region and the region-site map, on the state model.
#include "common/log.h"
#include "core/regions/controller.h"
#include "core/regions/picks.h"
#include "core/regions/site_map.h"
#include "core/state/app_state.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

namespace {

// Collects message boxes as "title|text". The hook lambda captures this, so a Boxes must outlive
// any use of the hooks it hands out.
struct Boxes {
    QStringList seen; // "title|text"
    UiHooks hooks()
    {
        UiHooks h;
        h.box = [this](BoxKind, const QString &t, const QString &m) { seen << t + u'|' + m; };
        return h;
    }
};

LoadedRegions fixed_regions(const QStringList &regions)
{
    return LoadedRegions{1, regions, u"전체"_s};
}

// Holds one whole-province entry, one whole-city entry, two districts of that city and one
// district in another province. Sorted, 부산 comes before 서울, so 부산 becomes the first province
// chosen.
const QStringList SEOUL{u"서울 전체"_s, u"서울 강남구 전체"_s, u"서울 강남구 역삼동"_s, u"서울 강남구 삼성동"_s,
                        u"부산 해운대구 우동"_s};

} // namespace

class TestRegionPicks final : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;

private slots:
    void pickers_follow_loaded_tree()
    {
        AppState s;
        RegionController rc(s);
        // Only good and bad are created on disk; missing.json is never written.
        const QString good = tmp_.filePath(u"good.json"_s), bad = tmp_.filePath(u"bad.json"_s);
        for (const QString &p : {good, bad}) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QStringList logged;
        set_log_sink(nullptr);
        // The loader throws for bad.json and returns SEOUL for any other path.
        const RegionsLoader loader = [&](const QString &path) -> LoadedRegions {
            if (path == bad)
                throw std::runtime_error("broken");
            return fixed_regions(SEOUL);
        };
        // Candidates are tried in order. The missing path must be skipped before the loader is
        // asked, or the loader's answer would have made it the loaded path. The throwing path is
        // skipped too, so good wins.
        QVERIFY(rc._try_autoload_regions_json({tmp_.filePath(u"missing.json"_s), bad, good}, loader));
        QCOMPARE(rc.loaded_path(), good);
        // Provinces come back sorted, and the first one, 부산, is selected at once. The city and
        // district pickers below are then filled from it, with 전체 leading the districts.
        QCOMPARE(rc.sido_choices(), (QStringList{u"부산"_s, u"서울"_s}));
        QCOMPARE(s.cmb_sido_var.get(), u"부산"_s);
        QCOMPARE(rc.sigungu_choices(), QStringList{u"해운대구"_s});
        QCOMPARE(rc.dong_choices(), (QStringList{u"전체"_s, u"우동"_s}));

        // Setting the province refills the city list, selects its first city and resets the
        // district to 전체.
        s.cmb_sido_var.set(u"서울"_s); // a picker selection refills the levels below
        QCOMPARE(rc.sigungu_choices(), QStringList{u"강남구"_s});
        QCOMPARE(s.cmb_sigungu_var.get(), u"강남구"_s);
        // After the leading 전체 the districts are sorted: 삼성동 before 역삼동.
        QCOMPARE(rc.dong_choices(), (QStringList{u"전체"_s, u"삼성동"_s, u"역삼동"_s}));
        QCOMPARE(s.cmb_dong_var.get(), u"전체"_s);
        // With the district at 전체, the shown region is province, city and 전체 joined by spaces.
        QCOMPARE(rc._current_region_string_display(), u"서울 강남구 전체"_s);
        // article_regions keeps all five loaded names, the whole entries included.
        QCOMPARE(s.article_regions.size(), SEOUL.size());

        // A file that gives no site is skipped like a missing one.
        RegionController rc2(s);
        // rc2 shares the state with rc but loads on its own; an empty result counts as a failed
        // candidate, so the call returns false.
        QVERIFY(!rc2._try_autoload_regions_json({good}, [](const QString &) { return LoadedRegions{}; }));
    }

    void shipped_sample_fills_pickers()
    {
        AppState s;
        RegionController rc(s);
        // BREVANTA_SOURCE_DIR must point to the source tree for the packaged regions.json to be
        // found.
        const QString path = qEnvironmentVariable("BREVANTA_SOURCE_DIR") + u"/resources/regions.json"_s;
        QVERIFY(rc._try_autoload_regions_json({path}));
        // The packaged file lists 17 provinces.
        QCOMPARE(rc.sido_choices().size(), 17);
        QVERIFY(rc.sido_choices().contains(u"경기도"_s));
        s.cmb_sido_var.set(u"경기도"_s);
        QVERIFY(rc.sigungu_choices().contains(u"수원시"_s));
        s.cmb_sigungu_var.set(u"화성시"_s);
        // A village name stays attached to its district as one choice.
        QVERIFY(rc.dong_choices().contains(u"봉담읍 수영리"_s));
        QVERIFY(s.article_regions.contains(u"경기도 오산시 궐동"_s));
    }

    // A regions.json the user put beside the program is read before the packaged copy.
    void regions_json_beside_the_program_wins_over_the_packaged_copy()
    {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(u"regions.json"_s);
        // The scope guard deletes the file beside the program, so a file already there would be
        // lost; the test is skipped in that case.
        if (QFileInfo::exists(beside))
            QSKIP("a regions.json already lies beside the test program");
        QTemporaryDir bundle;
        const QString packaged = QDir(bundle.path()).filePath(u"regions.json"_s);
        QVERIFY(QFile::copy(qEnvironmentVariable("BREVANTA_SOURCE_DIR") + u"/resources/regions.json"_s,
                            packaged));
        // BREVANTA_BUNDLE_DIR tells the controller where the packaged copy lies.
        qputenv("BREVANTA_BUNDLE_DIR", bundle.path().toUtf8());
        // Runs even when a QVERIFY returns early, so the written file and the variable never
        // outlive the test.
        const auto restore = qScopeGuard([&] {
            QFile::remove(beside);
            qunsetenv("BREVANTA_BUNDLE_DIR");
        });
        AppState s;
        RegionController rc(s);
        // With no arguments the controller walks regions_json_candidates(); while nothing lies
        // beside the program, the packaged copy is what loads.
        QVERIFY(rc._try_autoload_regions_json());
        QCOMPARE(rc.loaded_path(), QFileInfo(packaged).absoluteFilePath());

        QFile own(beside);
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write(u"{\"제주특별자치도\": {\"제주시\": [\"노형동\"]}}"_s.toUtf8());
        own.close();
        // Once it exists, the file beside the program heads the candidate list, ahead of the
        // packaged copy.
        QCOMPARE(RegionController::regions_json_candidates().value(0), QFileInfo(beside).absoluteFilePath());
        AppState s2;
        RegionController rc2(s2);
        QVERIFY(rc2._try_autoload_regions_json());
        QCOMPARE(rc2.loaded_path(), QFileInfo(beside).absoluteFilePath());
        QCOMPARE(rc2.sido_choices(), QStringList{u"제주특별자치도"_s});
    }

    void range_add_and_messages()
    {
        AppState s;
        RegionController rc(s);
        Boxes boxes;
        rc.set_hooks(boxes.hooks());
        // Loads SEOUL directly, with no file, under site "x".
        rc._apply_sites_and_regions(u"x"_s, SEOUL, QString());
        s.cmb_sido_var.set(u"서울"_s);
        // The range for 서울 with the auto-chosen 강남구 and 전체 adds only concrete districts, sorted;
        // the whole entries are left out, so two regions are added.
        rc._add_current_region_range();
        QCOMPARE(s.selected_article_regions, (QStringList{u"서울 강남구 삼성동"_s, u"서울 강남구 역삼동"_s}));
        QCOMPARE(boxes.seen.last(), u"글 지역|지역 2개를 선택 목록에 추가했습니다."_s);

        // The board address is trimmed before use.
        s.article_region_category_var.set(u" https://cafe/board1 "_s);
        // Only the text before the arrow counts as the region. It is already selected, so its
        // board address is replaced and nothing new is added.
        rc._add_article_regions({u"서울 강남구 역삼동  →  old"_s});
        QCOMPARE(boxes.seen.last(),
                 u"글 지역|이미 등록된 지역의 게시판주소를 갱신했습니다.\n게시판주소: https://cafe/board1"_s);
        // Display lines append "  →  address" only to regions that have a board address.
        QCOMPARE(rc.article_region_display_lines(),
                 (QStringList{u"서울 강남구 삼성동"_s, u"서울 강남구 역삼동  →  https://cafe/board1"_s}));
        s.article_region_category_var.set(QString());
        // With no board address and a region already selected, only the already-registered message
        // shows.
        rc._add_article_regions({u"서울 강남구 삼성동"_s});
        QCOMPARE(boxes.seen.last(), u"글 지역|이미 등록된 지역입니다."_s);
        // A bare 전체 is not added, so nothing new results.
        rc._add_article_regions({u"전체"_s});
        QCOMPARE(boxes.seen.last(), u"글 지역|새로 추가된 지역이 없습니다."_s);
        // Here the board address comes from the third argument, not from the state field.
        rc._add_article_regions({u"부산 해운대구 우동"_s}, true, u"https://cafe/b2"_s);
        QCOMPARE(boxes.seen.last(), u"글 지역|지역 1개를 선택 목록에 추가했습니다.\n게시판주소: https://cafe/b2"_s);

        // A display line is cut back to its region before removal, and that region's board address
        // is dropped as well.
        rc._remove_selected_article_regions({u"서울 강남구 역삼동  →  https://cafe/board1"_s});
        QCOMPARE(s.selected_article_regions, (QStringList{u"서울 강남구 삼성동"_s, u"부산 해운대구 우동"_s}));
        QVERIFY(!s.article_region_category_by_region.contains(u"서울 강남구 역삼동"_s));
        // An empty selection removes nothing and asks the user to pick regions.
        rc._remove_selected_article_regions({});
        QCOMPARE(boxes.seen.last(), u"확인|삭제할 지역을 선택하세요."_s);
        // With the address field empty, nothing is applied and the user is asked for an address.
        rc._apply_category_to_selected_article_regions({u"서울 강남구 삼성동"_s});
        QCOMPARE(boxes.seen.last(), u"확인|적용할 게시판주소를 입력하세요."_s);
        rc._clear_selected_article_regions();
        QVERIFY(s.selected_article_regions.isEmpty() && s.article_region_category_by_region.isEmpty());
    }

    void rotation_in_turn_skips_last_used()
    {
        // A fixed seed keeps the picks repeatable.
        Rng rng(1);
        QStringList cycle, recent;
        const QStringList pool{u"A"_s, u"B"_s, u"C"_s};
        QStringList got;
        // In-turn mode (random off) walks the pool in order, keeping its place in cycle between
        // calls.
        for (int i = 0; i < 3; ++i)
            got << pick_from_selected_article_regions(pool, cycle, recent, false, rng);
        QCOMPARE(got, pool);
        // The last post used A, whose turn it is now: B comes instead.
        recent = {u"A"_s};
        QCOMPARE(pick_from_selected_article_regions(pool, cycle, recent, false, rng), u"B"_s);
        // One region is always given, even right after its use.
        QStringList one_cycle;
        QCOMPARE(pick_from_selected_article_regions({u"A"_s}, one_cycle, recent, false, rng), u"A"_s);
        // An empty pool gives an empty string.
        QCOMPARE(pick_from_selected_article_regions({}, one_cycle, recent, false, rng), QString());
    }

    void random_pick_never_repeats()
    {
        Rng rng(11);
        QStringList cycle, recent;
        const QStringList pool{u"서울 강남구 역삼동"_s, u"부산 해운대구 우동"_s};
        // In random mode with two regions, no pick equals the newest recent entry; after 30
        // touches both regions sit in recent.
        for (int i = 0; i < 30; ++i) {
            const QString r = pick_from_selected_article_regions(pool, cycle, recent, true, rng);
            QVERIFY(recent.isEmpty() || r != recent.first());
            touch_recent_region(recent, r);
        }
        QCOMPARE(recent.size(), 2);
    }

    void touch_keeps_five_newest()
    {
        QStringList recent;
        // Each touch moves the region to the front without a duplicate and keeps at most five; an
        // empty region is ignored. After a to f the list reads f e d c b, a having dropped off;
        // touching c again gives c f e d b.
        for (const QString &r : {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"c"_s, QString()})
            touch_recent_region(recent, r);
        QCOMPARE(recent, (QStringList{u"c"_s, u"f"_s, u"e"_s, u"d"_s, u"b"_s}));
    }

    void naver_region_fallbacks()
    {
        AppState s;
        RegionController rc(s);
        rc._apply_sites_and_regions(u"x"_s, SEOUL, QString());
        s.cmb_sido_var.set(u"서울"_s);
        // Empty list, random off: the pickers' region.
        QCOMPARE(rc._pick_article_region_for_naver(), u"서울 강남구 전체"_s);
        // Random on: a district of the chosen city, never the one just used.
        s.article_region_random_on.set(true);
        for (int i = 0; i < 10; ++i) {
            const QString r = rc._pick_article_region_for_naver();
            QVERIFY(r == u"서울 강남구 역삼동"_s || r == u"서울 강남구 삼성동"_s);
            QVERIFY(s._recent_regions.isEmpty() || s._recent_regions.first() != r);
            // Recording the use makes the next pick avoid it.
            rc._touch_recent_region(r);
        }
    }

    void mapping_rotate_mode_data()
    {
        QTest::addColumn<QString>("recent");
        QTest::addColumn<QStringList>("expected");
        // 순환 mode goes through the keys in sorted order, 부산 first, alternating.
        QTest::addRow("sorted, alternating") << QString()
                                             << QStringList{u"부산 해운대구"_s, u"서울 강남구"_s, u"부산 해운대구"_s};
        // recents never changes inside the loop, so the key equal to it is passed over every time
        // and 서울 강남구 comes three times.
        QTest::addRow("skips the region just used")
            << u"부산 해운대구"_s << QStringList{u"서울 강남구"_s, u"서울 강남구"_s, u"서울 강남구"_s};
    }
    void mapping_rotate_mode()
    {
        QFETCH(QString, recent);
        QFETCH(QStringList, expected);
        Rng rng(5);
        QStringList cycle;
        const QStringList recents = recent.isEmpty() ? QStringList() : QStringList{recent};
        QStringList got;
        for (int i = 0; i < 3; ++i)
            got << next_mapping_region_key({u"서울 강남구"_s, u"부산 해운대구"_s}, u"순환"_s, cycle, recents, rng);
        QCOMPARE(got, expected);
    }

    void mapping_modes_single_key_and_shuffle()
    {
        Rng rng(9);
        QStringList cycle;
        // A lone key is given even when it was just used; a key that trims to nothing gives an
        // empty string.
        QCOMPARE(next_mapping_region_key({u"서울 강남구"_s}, u"랜덤"_s, cycle, {u"서울 강남구"_s}, rng), u"서울 강남구"_s);
        QCOMPARE(next_mapping_region_key({u" "_s}, u"랜덤"_s, cycle, {}, rng), QString());
        // Shuffle (also any unknown mode): every key shows up, never the one just used.
        QStringList recent;
        const QStringList keys{u"a"_s, u"b"_s, u"c"_s};
        QSet<QString> seen;
        for (int i = 0; i < 30; ++i) {
            // 셔플순환 and an unknown mode alternate, and both shuffle: 30 picks cover all three keys
            // and never repeat the previous one.
            const QString k = next_mapping_region_key(keys, i % 2 ? u"셔플순환"_s : u"뭐든"_s, cycle, recent, rng);
            QVERIFY(recent.isEmpty() || recent.first() != k);
            recent = {k};
            seen.insert(k);
        }
        QCOMPARE(seen.size(), 3);
    }

    void mapping_key_expands_to_districts()
    {
        Rng rng(2);
        const RegionTree t = RegionTree::build(SEOUL);
        for (int i = 0; i < 10; ++i) {
            // A whole-city key of a known city expands to one of its concrete districts.
            const QString r = region_for_mapping_key(u"서울 강남구 전체"_s, t, {}, rng);
            QVERIFY(r == u"서울 강남구 역삼동"_s || r == u"서울 강남구 삼성동"_s);
        }
        // A whole-city key the tree lacks, or a province alone, is returned unchanged.
        QCOMPARE(region_for_mapping_key(u"부산 수영구 전체"_s, t, {}, rng), u"부산 수영구 전체"_s);
        QCOMPARE(region_for_mapping_key(u"서울"_s, t, {}, rng), u"서울"_s);
    }

    void resolve_region_and_profile()
    {
        AppState s;
        RegionController rc(s);
        // Blog mode off selects the XE path.
        s.naver_blog_mode.set(false);
        // Nothing chosen anywhere.
        QVERIFY(!rc._resolve_region_and_profile(true).region.has_value());
        QCOMPARE(rc._resolve_region_and_profile(false).region.value(), u"지역 미선택"_s);

        rc._apply_sites_and_regions(u"x"_s, SEOUL, QString());
        // Empty map in XE mode: the pickers' region, no profile.
        const ResolvedRegion picked = rc._resolve_region_and_profile(true);
        // The empty map falls back to the pickers, which start on the first sorted province, 부산,
        // and give no profile.
        QCOMPARE(picked.region.value(), u"부산 해운대구 전체"_s);
        QVERIFY(!picked.profile.has_value());

        RegionSiteEntry e;
        e.key = u"서울 강남구"_s;
        e.profile.set(u"board_url"_s, u"http://xe/board"_s);
        s.region_site_map = {e};
        // The map entry's key leads the region, and that entry's profile comes with it.
        const ResolvedRegion mapped = rc._resolve_region_and_profile(true);
        QVERIFY(mapped.region->startsWith(u"서울 강남구 "_s));
        QCOMPARE(mapped.profile->text(u"board_url"_s), u"http://xe/board"_s);

        // Naver Cafe mode never gives a profile.
        s.naver_blog_mode.set(true);
        const ResolvedRegion naver = rc._resolve_region_and_profile(true);
        QVERIFY(naver.region.has_value());
        QVERIFY(!naver.profile.has_value());
    }
};

QTEST_GUILESS_MAIN(TestRegionPicks)
#include "test_region_picks.moc"
