// Naver account profile list: parsing, on/off field, folder names and the picks for posting.
#include "content/region_names.h"
#include "core/state/app_state.h"
#include "core/profiles/profiles.h"
#include "core/profiles/board_map.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

namespace {

// Gives the profile names in list order, so a whole pick or filter result can be compared at once.
QStringList names(const QList<NaverProfile> &ps)
{
    QStringList out;
    for (const auto &p : ps)
        out << p.name;
    return out;
}

// Three profiles a, b and c, one per line with only the memo field, so each folder comes from the
// root.
QList<NaverProfile> three(const QString &root)
{
    return parse_naver_account_profiles(u"a\nb\nc"_s, root);
}

} // namespace

// `tmp_` is one temporary folder shared by all slots and removed when the test object is
// destroyed.
class TestProfiles final : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;

private slots:
    void empty_folder_goes_under_default_root()
    {
        // The line has an empty folder field, so the profile folder becomes root/naverA and the
        // profile is on.
        const auto ps = parse_naver_account_profiles(u"naverA||ON"_s, tmp_.path());
        QCOMPARE(ps.size(), 1);
        QCOMPARE(ps[0].name, u"naverA"_s);
        // The folder is compared with forward slashes so the check also works with native
        // separators.
        QCOMPARE(QDir::fromNativeSeparators(ps[0].profile_dir), QDir(tmp_.path()).filePath(u"naverA"_s));
        QVERIFY(ps[0].enabled);
    }

    void on_off_field_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("enabled");
        // Off-words match after trimming and ignoring case. Any other text, including an empty
        // field, leaves the profile on.
        QTest::addRow("OFF") << u"OFF"_s << false;
        QTest::addRow("off lower") << u"off"_s << false;
        QTest::addRow("Off mixed") << u" oFf "_s << false;
        QTest::addRow("zero") << u"0"_s << false;
        QTest::addRow("no") << u"no"_s << false;
        QTest::addRow("n") << u"N"_s << false;
        QTest::addRow("false") << u"False"_s << false;
        QTest::addRow("korean off") << u"사용안함"_s << false;
        QTest::addRow("korean inactive") << u"비활성"_s << false;
        QTest::addRow("ON") << u"ON"_s << true;
        QTest::addRow("empty means on") << QString() << true;
        QTest::addRow("unknown text") << u"maybe"_s << true;
        QTest::addRow("yes") << u"1"_s << true;
    }
    void on_off_field()
    {
        QFETCH(QString, field);
        QFETCH(bool, enabled);
        // The line format is memo|folder|on-off.
        const auto ps = parse_naver_account_profiles(u"memo|"_s + tmp_.path() + u"/x|"_s + field, tmp_.path());
        QCOMPARE(ps.size(), 1);
        QCOMPARE(ps[0].enabled, enabled);
    }

    void separators_comments_and_repeats()
    {
        const QString root = tmp_.path();
        // Fields may be split by |, a tab or a comma. Lines with #, blank lines, a second folder
        // that differs only in case, and a line with no memo are all skipped.
        const QString text = u"# comment\n\n  a | "_s + root + u"/Same | ON\n"_s
                             + u"b|"_s + root + u"/same|ON\n"_s          // same folder, other case: skipped
                             + u"c\t"_s + root + u"/tabbed\n"_s          // tab separated
                             + u"d,"_s + root + u"/comma,off\n"_s        // comma separated
                             + u"|"_s + root + u"/nomemo\n"_s            // no memo: skipped
                             + u"just memo"_s;                            // memo only
        const auto ps = parse_naver_account_profiles(text, root);
        QCOMPARE(names(ps), (QStringList{u"a"_s, u"c"_s, u"d"_s, u"just memo"_s}));
        // Index 2 is d, whose off field disables it.
        QVERIFY(!ps[2].enabled);
        // A memo-only line gets a folder from its memo, with the blank made into _.
        QVERIFY(ps[3].profile_dir.endsWith(u"just_memo"_s));
        // `enabled_profiles` keeps list order and drops only d.
        QCOMPARE(names(enabled_profiles(ps)), (QStringList{u"a"_s, u"c"_s, u"just memo"_s}));
    }

    void safe_folder_name_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("folder");
        QTest::addRow("plain") << u"naverA"_s << u"naverA"_s;
        QTest::addRow("blanks") << u" my  acc "_s << u"my_acc"_s;
        QTest::addRow("hangul kept") << u"네이버-1.계정"_s << u"네이버-1.계정"_s;
        // Each run of other characters becomes one _, so !! gives a single underscore.
        QTest::addRow("symbols") << u"a@b!!c/d"_s << u"a_b_c_d"_s;
        QTest::addRow("empty") << QString() << u"naver_account"_s;
        // Names are cut to 60 characters. An empty memo gets the fixed name naver_account.
        QTest::addRow("long cut at 60") << QString(70, u'x') << QString(60, u'x');
    }
    void safe_folder_name()
    {
        QFETCH(QString, memo);
        QFETCH(QString, folder);
        QCOMPARE(safe_profile_folder_name(memo), folder);
    }

    void in_turn_cycles_in_list_order()
    {
        const auto ps = three(tmp_.path());
        ProfileRotation rot;
        Rng rng(1);
        QStringList got;
        // 순서순환 with advancing on walks the list and wraps after the last profile.
        for (int i = 0; i < 4; ++i)
            got << pick_next_naver_account_profile(ps, true, u"순서순환"_s, rot, true, rng)->name;
        QCOMPARE(got, (QStringList{u"a"_s, u"b"_s, u"c"_s, u"a"_s}));
        // Without advancing the same profile comes again.
        QCOMPARE(pick_next_naver_account_profile(ps, true, QString(), rot, false, rng)->name, u"b"_s);
        QCOMPARE(pick_next_naver_account_profile(ps, true, QString(), rot, false, rng)->name, u"b"_s);
    }

    void random_never_repeats_with_two()
    {
        const auto ps = parse_naver_account_profiles(u"a\nb"_s, tmp_.path());
        ProfileRotation rot;
        Rng rng(7);
        QString prev;
        for (int i = 0; i < 20; ++i) {
            const QString name = pick_next_naver_account_profile(ps, true, u"랜덤선택"_s, rot, true, rng)->name;
            // With two profiles the random pick never returns the one just picked, so the picks
            // alternate.
            QVERIFY(name != prev);
            prev = name;
        }
    }

    void rotation_off_always_first()
    {
        const auto ps = three(tmp_.path());
        ProfileRotation rot;
        Rng rng(3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(pick_next_naver_account_profile(ps, false, u"랜덤선택"_s, rot, true, rng)->name, u"a"_s);
        QVERIFY(!pick_next_naver_account_profile({}, true, QString(), rot, true, rng).has_value());
    }

    void apply_to_cfg_and_switch()
    {
        const auto ps = three(tmp_.path());
        Cfg cfg;
        cfg.set(u"naver_blog_mode"_s, false);
        cfg.set(u"user_data_dir"_s, u"/keep"_s);
        // Outside blog mode the configuration comes back with its own user_data_dir.
        QCOMPARE(apply_naver_account_profile_to_cfg(cfg, ps[0]).text(u"user_data_dir"_s), u"/keep"_s);

        cfg.set(u"naver_blog_mode"_s, true);
        const Cfg a = apply_naver_account_profile_to_cfg(cfg, ps[0]);
        // In blog mode the profile folder replaces user_data_dir and is created on disk. The
        // profile key is the lower-cased folder path.
        QCOMPARE(a.text(u"user_data_dir"_s), ps[0].profile_dir);
        QVERIFY(QDir(ps[0].profile_dir).exists());
        QVERIFY(a.flag(u"_naver_profile_mode"_s));
        QCOMPARE(a.text(u"_naver_profile_name"_s), u"a"_s);
        QCOMPARE(a.text(u"_naver_profile_key"_s), ps[0].profile_dir.toLower());
        QCOMPARE(cfg.text(u"user_data_dir"_s), u"/keep"_s); // the original is untouched

        ProfileRotation rot;
        // The first call only records the key, so a first poster has nothing to close, and the
        // same key again needs no switch.
        QVERIFY(!naver_profile_switch_needed(a, rot)); // first poster: nothing to close
        QVERIFY(!naver_profile_switch_needed(a, rot));
        const Cfg b = apply_naver_account_profile_to_cfg(cfg, ps[1]);
        // A different profile key needs a switch. A record without a profile needs none and leaves
        // current_key at b's key.
        QVERIFY(naver_profile_switch_needed(b, rot));
        QVERIFY(!naver_profile_switch_needed(cfg, rot)); // no profile in the record
        QCOMPARE(rot.current_key, ps[1].key());
    }

    void login_chrome_command_line()
    {
        // The profile folder is passed through --user-data-dir with the Default profile, and the
        // start page comes last.
        QCOMPARE(login_chrome_arguments(u"/p/naverA"_s, u"https://home"_s),
                 (QStringList{u"--user-data-dir=/p/naverA"_s, u"--profile-directory=Default"_s, u"--no-first-run"_s,
                              u"--no-default-browser-check"_s, u"--new-window"_s, u"https://home"_s}));
        Cfg cfg;
        const QString fake = QDir(tmp_.path()).filePath(u"mychrome"_s);
        QFile f(fake);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        cfg.set(u"chrome_binary"_s, fake);
        // An existing chrome_binary is used as it is. A missing one is not returned.
        QCOMPARE(find_normal_chrome_binary_for_profile_login(cfg), fake);
        cfg.set(u"chrome_binary"_s, QDir(tmp_.path()).filePath(u"missing"_s));
        QVERIFY(find_normal_chrome_binary_for_profile_login(cfg) != QDir(tmp_.path()).filePath(u"missing"_s));
    }

    void board_for_region_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("board");
        // The longer key 서울 강남구 is matched before 서울. Blanks are ignored when comparing, and a key
        // that contains the region also matches.
        QTest::addRow("longer key first") << u"서울=B1\n서울 강남구=B2"_s << u"서울 강남구 역삼동"_s << u"B2"_s;
        QTest::addRow("region inside key") << u"서울 강남구 역삼동=B3"_s << u"서울 강남구"_s << u"B3"_s;
        QTest::addRow("blanks ignored") << u"서울강남구=B4"_s << u"서울 강남구 역삼동"_s << u"B4"_s;
        // In the arrow form, everything after the arrow is the board, including its ? and :
        // characters.
        QTest::addRow("display form with arrow")
            << u"서울 강남구  →  https://cafe/x?a=1:2"_s << u"서울 강남구"_s << u"https://cafe/x?a=1:2"_s;
        QTest::addRow("no match gives default") << u"부산=B5"_s << u"서울 강남구"_s << u"DEF"_s;
        QTest::addRow("empty map gives default") << QString() << u"서울"_s << u"DEF"_s;
        // The region's own board table is checked before the map.
        QTest::addRow("own address wins") << u"서울=B1"_s << u"제주 제주시"_s << u"OWN"_s;
    }
    void board_for_region()
    {
        QFETCH(QString, map);
        QFETCH(QString, region);
        QFETCH(QString, board);
        AppState s;
        // The map parser uses this hook to clean each key, so display forms with an arrow reduce
        // to the region.
        s.clean_region = [](const QString &r) { return _clean_region_display_value(r); };
        const QHash<QString, QString> own{{u"제주 제주시"_s, u" OWN "_s}};
        // Both the own board value and the default are expected trimmed (" DEF " gives DEF).
        QCOMPARE(naver_category_for_region(region, s._parse_naver_region_category_map(map), own, u" DEF "_s), board);
    }
};

QTEST_GUILESS_MAIN(TestProfiles)
#include "test_profiles.moc"
