// Configuration files: what a saved file holds, what loading restores, the automatic file
// with its debounce and damaged-file copy, and the template loader.

#include "common/json_file.h"
#include "content/vocab.h"
#include "core/state/config_files.h"
#include "core/state/config_json.h"
#include "support/recorded_hooks.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace brevanta;
using namespace brevanta::testing;
using namespace Qt::Literals::StringLiterals;

namespace {
// QVERIFY inside this helper returns only from the helper. The failure is still recorded, but the
// calling test keeps running.
void write_text(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An unreadable or missing file reads as an empty array, so comparing it with an empty file cannot
// tell the two cases apart.
QByteArray read_all(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Tests for ConfigFiles. It saves and loads an AppState through JSON files and shows results
// through the recorded dialog hooks. It also keeps an automatic file under the user data folder
// with a debounced save and a ".bad" copy of a damaged file. Every test starts with an empty
// dialog record and no automatic file.
class TestConfigFiles final : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Owned by the fixture. It is recreated in init and deleted in cleanup, so each test sees only
    // its own message boxes and questions.
    RecordedHooks *dialogs_ = nullptr;

    QString path(const QString &name) const { return dir_.filePath(name); }

private slots:
    // This runs before any test, so every _default_cfg_path call resolves inside the temporary
    // folder, as default_path_name confirms.
    void initTestCase() { qputenv("BREVANTA_USER_DATA_DIR", dir_.filePath(u"data"_s).toUtf8()); }
    void init() { dialogs_ = new RecordedHooks; }
    void cleanup()
    {
        delete dialogs_;
        // The automatic file and its damaged copy are shared by all ConfigFiles instances. They
        // are removed so that one test's autoload or debounce write cannot feed into the next
        // test.
        QFile::remove(ConfigFiles::_default_cfg_path());
        QFile::remove(ConfigFiles::_default_cfg_path() + u".bad"_s);
    }

    void default_path_name()
    {
        QVERIFY(ConfigFiles::_default_cfg_path().endsWith(u"/data/zelvano_gas_auto_config.json"_s));
    }

    // The members set above must survive a save followed by a load into a fresh AppState. Those
    // set after the existing note are written to the file, but a load leaves them at their
    // defaults.
    void round_trip_restores_exactly_the_listed_members()
    {
        AppState a;
        a.login_url.set(u"site.kr/login"_s);
        a.board_url.set(u"https://site.kr/board"_s);
        a.top_image_dir.set(u"/top"_s);
        a.extra_image_dir.set(u"/extra"_s);
        a.extra_min.set(2);
        a.extra_max.set(5);
        a.user_data_dir.set(u"/udd"_s);
        a.chrome_binary.set(u"/chrome"_s);
        a.driver_auto_match.set(false);
        a.rand_pools[u"brand"_s] = {BRANDS.at(0), BRANDS.at(1)};
        a.auto_random_on.set(false);
        a.region_only_random_on.set(true);
        a.article_region_random_on.set(true);
        a.add_article_regions_silently({u"서울 강남구 역삼동"_s, u"부산 해운대구"_s}, u"https://cafe/a"_s);
        a.extra_images_insert_middle.set(false);
        a._set_naver_account_profile_text(u"naverA||ON"_s);
        a.naver_profile_rotate_on.set(false);
        a.naver_profile_pick_mode.set(u"순서순환"_s);
        a.mapping_pick_mode.set(u"순환"_s);
        a.strict_title_keyword.set(false);
        a.use_openai.set(true);
        a.title_style_var.set(TITLE_STYLES.last());
        a._recent_regions = {u"서울 강남구 역삼동"_s};
        a._recent_titles = {u"t1"_s, u"t2"_s};
        a._recent_body_openings = {u"o1"_s};
        a._recent_bodies = {u"b1"_s};
        a._recent_posts = {{u"2026-01-02 03:04"_s, u"서울"_s, u"t1"_s}};
        // Written but never read back:
        a.interval.set(90);
        a.headless.set(true);
        a.company_var.set(u"other"_s);
        a.tone_var.set(TONES.last());
        a.ai_image_on.set(true);
        a.dry_run.set(true);
        a.sel_uid.set(u"#id2"_s);

        ConfigFiles files_a(a, dialogs_->hooks());
        // With false, a confirmation box is recorded whose text is the title, a newline and the
        // saved path.
        QVERIFY(files_a.save_cfg_to_file(path(u"rt.json"_s), false));
        QCOMPARE(dialogs_->boxes.last().title, u"저장 완료"_s);
        QCOMPARE(dialogs_->boxes.last().text, u"설정을 저장했습니다.\n"_s + path(u"rt.json"_s));

        AppState b;
        ConfigFiles files_b(b, dialogs_->hooks());
        QVERIFY(files_b.load_cfg_from_file(path(u"rt.json"_s), false));
        QCOMPARE(dialogs_->boxes.last().title, u"불러오기 완료"_s);
        QCOMPARE(b.login_url.get(), u"http://site.kr/login"_s); // as written in the file
        QCOMPARE(b.board_url.get(), u"https://site.kr/board"_s);
        QCOMPARE(b.top_image_dir.get(), u"/top"_s);
        QCOMPARE(b.extra_image_dir.get(), u"/extra"_s);
        QCOMPARE(b.extra_min.text(), u"2"_s);
        QCOMPARE(b.extra_max.text(), u"5"_s);
        QCOMPARE(b.user_data_dir.get(), u"/udd"_s);
        QCOMPARE(b.chrome_binary.get(), u"/chrome"_s);
        QCOMPARE(b.driver_auto_match.get(), false);
        QCOMPARE(b.rand_pools, a.rand_pools);
        QCOMPARE(b.auto_random_on.get(), false);
        QCOMPARE(b.region_only_random_on.get(), true);
        QCOMPARE(b.article_region_random_on.get(), true);
        QCOMPARE(b.selected_article_regions, a.selected_article_regions);
        QCOMPARE(b.article_region_category_by_region.value(u"부산 해운대구"_s), u"https://cafe/a"_s);
        QCOMPARE(b.extra_images_insert_middle.get(), false);
        QCOMPARE(b._get_naver_account_profile_text(), u"naverA||ON"_s);
        QCOMPARE(b.naver_profile_rotate_on.get(), false);
        QCOMPARE(b.naver_profile_pick_mode.get(), u"순서순환"_s);
        QCOMPARE(b.mapping_pick_mode.get(), u"순환"_s);
        QCOMPARE(b.strict_title_keyword.get(), false);
        QCOMPARE(b.use_openai.get(), true);
        QCOMPARE(b.title_style_var.get(), TITLE_STYLES.last());
        QCOMPARE(b._recent_regions, a._recent_regions);
        QCOMPARE(b._recent_titles, a._recent_titles);
        QCOMPARE(b._recent_body_openings, a._recent_body_openings);
        QCOMPARE(b._recent_bodies, a._recent_bodies);
        QCOMPARE(b._recent_posts, a._recent_posts);
        // Not restored: these start from their defaults.
        AppState d;
        // The saved interval was 90, but loading restores the default 30 because this member is
        // not read back.
        QCOMPARE(b.interval.text(), u"30"_s);
        QCOMPARE(b.headless.get(), false);
        QCOMPARE(b.company_var.get(), d.company_var.get());
        QCOMPARE(b.tone_var.get(), d.tone_var.get());
        QCOMPARE(b.ai_image_on.get(), false);
        QCOMPARE(b.dry_run.get(), false);
        QCOMPARE(b.sel_uid.get(), u"#uid"_s);
    }

    // The file lists login_url first and then headless at index 2, because both credentials are
    // skipped. _region_site_map comes right after DRY_RUN and _naver_profile_pick_mode comes last.
    // The 47 matches the record's key count in the app-state test: minus two credentials, plus 28
    // more members.
    void saved_member_order()
    {
        AppState a;
        const auto doc = parse_json(build_config_json(a));
        QVERIFY(doc && doc->is_object());
        QStringList keys;
        for (auto it = doc->begin(); it != doc->end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys.first(), u"login_url"_s);
        QCOMPARE(keys.at(2), u"headless"_s); // user_id and user_pw are left out
        QCOMPARE(keys.at(keys.indexOf(u"DRY_RUN"_s) + 1), u"_region_site_map"_s);
        QCOMPARE(keys.last(), u"_naver_profile_pick_mode"_s);
        QCOMPARE(keys.size(), 47 - 2 + 28);
        // Pretty printing uses ": " between key and value, and non-ASCII text is written
        // unescaped.
        QVERIFY(build_config_json(a).contains("\"_title_style\": \"다양성강화형\""));
    }

    // The credential keys are left out of both the main record and every region-site profile, so
    // even their names never appear. The profile's other keys, such as board_url and nested
    // selectors, are still written.
    void secrets_never_written()
    {
        AppState a;
        a.user_id.set(u"secret-id"_s);
        a.user_pw.set(u"secret-pw"_s);
        a.openai_key.set(u"sk-secret-key"_s);
        RegionSiteEntry e;
        e.key = u"서울 강남구"_s;
        e.profile.set(u"board_url"_s, u"https://x.kr/b"_s);
        e.profile.set(u"user_id"_s, u"map-id"_s);
        e.profile.set(u"user_pw"_s, u"map-pw"_s);
        e.profile.set(u"selectors"_s, QVariantMap{{u"selector_title"_s, u"#t"_s}});
        a.region_site_map = {e};
        ConfigFiles files(a, dialogs_->hooks());
        QVERIFY(files.save_cfg_to_file(path(u"s.json"_s), true));
        const QByteArray bytes = read_all(path(u"s.json"_s));
        for (const char *secret : {"secret-id", "secret-pw", "sk-secret-key", "map-id", "map-pw", "user_id", "user_pw"})
            QVERIFY2(!bytes.contains(secret), secret);
        QVERIFY(bytes.contains("https://x.kr/b"));
        QVERIFY(bytes.contains("\"selector_title\": \"#t\""));
        QVERIFY(bytes.contains("서울 강남구")); // non-ASCII unescaped
        QVERIFY(bytes.contains("\n  \"login_url\"")); // indent 2
    }

    // Checks legacy and odd input. The old pool "cond1" is split, with the value found in SYMPTOMS
    // going to symptom and the other to request. Unknown pools are dropped. The underscored region
    // list wins over the plain one. Recent titles are capped at the first 20 of 30. A non-object
    // map entry is kept and marked. Null or empty choices fall back to their defaults.
    // interval_sec in the file is ignored.
    void restore_rules()
    {
        AppState s;
        ConfigFiles files(s, dialogs_->hooks());
        QStringList titles;
        for (int i = 0; i < 30; ++i)
            titles << u"제목%1"_s.arg(i);
        ordered_json doc = {
            {"_rand_pools", {{"cond1", {"냉방이 잘 안 됨", "가스충전 요청"}}, {"bogus", {"x"}}, {"job", {JOBS.at(1).toStdString()}}}},
            {"_selected_article_regions", {"서울 강남구"}},
            {"selected_article_regions", {"부산 해운대구"}},
            {"_recent_titles", qstring_list_to_json(titles)},
            {"_region_site_map", {{"서울 강남구", {{"board_url", "b.kr"}}}, {"부산", "not an object"}}},
            {"_title_style", nullptr},
            {"_mapping_pick_mode", ""},
            {"interval_sec", 90}};
        write_text(path(u"r.json"_s), dump_json(doc));
        QVERIFY(files.load_cfg_from_file(path(u"r.json"_s), true));
        QVERIFY(SYMPTOMS.contains(u"냉방이 잘 안 됨"_s));
        QCOMPARE(s.rand_pools.value(u"symptom"_s), QStringList{u"냉방이 잘 안 됨"_s});
        QCOMPARE(s.rand_pools.value(u"request"_s), QStringList{u"가스충전 요청"_s});
        QCOMPARE(s.rand_pools.value(u"job"_s), QStringList{JOBS.at(1)});
        QVERIFY(!s.rand_pools.contains(u"bogus"_s));
        QCOMPARE(s.selected_article_regions, QStringList{u"서울 강남구"_s});
        QCOMPARE(s._recent_titles.size(), 20);
        QCOMPARE(s._recent_titles.first(), u"제목0"_s);
        QCOMPARE(s.region_site_map.size(), 2);
        QCOMPARE(s.region_site_map.first().profile.text(u"board_url"_s), u"b.kr"_s);
        QVERIFY(!s.region_site_map.at(1).is_object);
        QCOMPARE(s.title_style_var.get(), u"다양성강화형"_s);
        QCOMPARE(s.mapping_pick_mode.get(), u"셔플순환"_s);
        QCOMPARE(s.interval.text(), u"30"_s);
    }

    // Each failure message must name its cause: a non-object top level, the member holding the
    // wrong type, a JSON syntax error, or a file more than MAX_CONFIG_BYTES long.
    void wrong_shapes_fail_with_reason_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::addRow("top-level array") << QByteArray("[1, 2]") << u"JSON 객체"_s;
        QTest::addRow("string for a list")
            << QByteArray(R"({"_auto_random_on": false, "_recent_titles": "abc"})") << u"_recent_titles"_s;
        QTest::addRow("invalid json") << QByteArray("{\"a\": ") << u"JSON 형식 오류"_s;
        QTest::addRow("huge") << QByteArray(MAX_CONFIG_BYTES + 10, ' ') << u"너무 큽니다"_s;
    }
    void wrong_shapes_fail_with_reason()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        AppState s;
        ConfigFiles files(s, dialogs_->hooks());
        write_text(path(u"w.json"_s), content);
        QVERIFY(!files.load_cfg_from_file(path(u"w.json"_s), false));
        QCOMPARE(dialogs_->boxes.size(), 1);
        QCOMPARE(dialogs_->boxes.first().title, u"불러오기 실패"_s);
        QVERIFY2(dialogs_->boxes.first().text.contains(reason), qPrintable(dialogs_->boxes.first().text));
        // Loading is not all-or-nothing. Members applied before the failing one keep their new
        // values.
        if (QTest::currentDataTag() == QByteArray("string for a list"))
            QCOMPARE(s.auto_random_on.get(), false); // restored before the failure, kept
    }

    // A missing file is reported with a notice box, not the load-failure title. A save whose
    // integer does not parse fails before any file is created.
    void missing_file_and_bad_integer_messages()
    {
        AppState s;
        ConfigFiles files(s, dialogs_->hooks());
        QVERIFY(!files.load_cfg_from_file(path(u"nope.json"_s), false));
        QCOMPARE(dialogs_->boxes.last().title, u"알림"_s);
        QCOMPARE(dialogs_->boxes.last().text, u"설정 파일이 존재하지 않습니다."_s);
        s.interval.set_text(u"abc"_s);
        QVERIFY(!files.save_cfg_to_file(path(u"x.json"_s), false));
        QCOMPARE(dialogs_->boxes.last().title, u"저장 실패"_s);
        QVERIFY(!QFile::exists(path(u"x.json"_s)));
    }

    // Ten distinct changes 50 ms apart must produce exactly one write, timed from the last change.
    // Nothing is saved 1000 ms after it, and the save lands between 1200 and 1700 ms.
    // _setup_auto_config_persistence must run first to connect the watched variables. Each value
    // gets its index appended so that every set is a real change and emits.
    void ten_quick_changes_give_one_write()
    {
        AppState s;
        ConfigFiles files(s, dialogs_->hooks());
        files._setup_auto_config_persistence();
        QSignalSpy spy(&files, &ConfigFiles::saved);
        QElapsedTimer since_last;
        qint64 waited_ms = -1;
        connect(&files, &ConfigFiles::saved, this, [&] { waited_ms = since_last.elapsed(); });
        for (int i = 0; i < 10; ++i) {
            s.job_var.set(JOBS.at(i % JOBS.size()) + QString::number(i));
            since_last.start();
            QTest::qWait(50);
        }
        QTest::qWait(1000);
        QCOMPARE(spy.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 2000);
        QVERIFY2(waited_ms >= 1200 && waited_ms < 1700, qPrintable(QString::number(waited_ms)));
        QTest::qWait(300);
        QCOMPARE(spy.count(), 1);
        QVERIFY(QFile::exists(ConfigFiles::_default_cfg_path()));
        // Unwatched settings do not schedule a save.
        s.user_pw.set(u"x"_s);
        s.sel_title.set(u"#x"_s);
        QVERIFY(!files.auto_save_pending());
    }

    // An automatic load that fails keeps the members applied before the bad one. It copies the
    // file byte for byte to ".bad", clears the loading flag and shows no box. It returns false.
    void autoload_never_saves_and_damaged_file_is_kept()
    {
        const QString auto_path = ConfigFiles::_default_cfg_path();
        write_text(auto_path, R"({"_auto_random_on": false, "_recent_titles": 5})");
        AppState s;
        ConfigFiles files(s, dialogs_->hooks());
        QVERIFY(!files._autoload_default_config());
        QCOMPARE(s.auto_random_on.get(), false);
        QCOMPARE(read_all(auto_path + u".bad"_s), read_all(auto_path));
        QVERIFY(!files._auto_config_loading);
        QVERIFY(dialogs_->boxes.isEmpty()); // logged, not shown

        // A newer damaged file replaces the one copy.
        write_text(auto_path, "{broken");
        // Each new failure overwrites the single ".bad" copy instead of adding another.
        QVERIFY(!files._autoload_default_config());
        QCOMPARE(read_all(auto_path + u".bad"_s), QByteArray("{broken"));

        // A good file loads, and nothing is scheduled by the load itself.
        write_text(auto_path, R"({"_strict_title_keyword": false})");
        AppState t;
        ConfigFiles good(t, dialogs_->hooks());
        // Autoload runs before persistence is set up. The variable changes made by the load itself
        // therefore never leave a save pending.
        QVERIFY(good._autoload_default_config());
        good._setup_auto_config_persistence();
        QCOMPARE(t.strict_title_keyword.get(), false);
        QVERIFY(!good.auto_save_pending());
    }

    // A leading "제목:" prefix is stripped from the title line. The first non-blank line becomes the
    // title and the rest, trimmed, becomes the body. Blank-only text gives two empty strings; a
    // single line gives a title and an empty body.
    void template_split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addRow("title prefix") << u"제목: 에어컨 가스충전 후기\n본문 첫줄\n둘째줄\n"_s
                                      << u"에어컨 가스충전 후기"_s << u"본문 첫줄\n둘째줄"_s;
        QTest::addRow("three lines") << u"A\nB\nC"_s << u"A"_s << u"B\nC"_s;
        QTest::addRow("empty") << u"  \n "_s << QString() << QString();
        QTest::addRow("one line") << u"  only  "_s << u"only"_s << QString();
    }
    void template_split()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, body);
        const auto [t, b] = split_template_text(text);
        QCOMPARE(t, title);
        QCOMPARE(b, body);
    }

    void template_loader_fills_preview()
    {
        AppState s;
        ConfigFiles files(s, dialogs_->hooks());
        QString body;
        // set_body is the callback through which the loader hands the body text to the preview.
        // The title goes straight into title_var instead.
        files.set_body = [&body](const QString &b) { body = b; };
        write_text(path(u"t.txt"_s), "제목: 서울 가스충전\n첫 문단\n\n둘째 문단\n");
        // The recorded hooks return next_path as the file chosen in the open dialog. The dialog
        // title is stored in asked, which the last check reads.
        dialogs_->next_path = path(u"t.txt"_s);
        files._load_template_file();
        QCOMPARE(s.title_var.get(), u"서울 가스충전"_s);
        // The blank line between paragraphs is kept, while the trailing newline is trimmed.
        QCOMPARE(body, u"첫 문단\n\n둘째 문단"_s);
        QCOMPARE(dialogs_->boxes.last().title, u"완료"_s);
        QCOMPARE(dialogs_->asked.last(), u"템플릿 불러오기"_s);
    }
};

// Runs without a GUI application. The debounce test's timers and QTRY waits still need the event
// loop this provides.
QTEST_GUILESS_MAIN(TestConfigFiles)
#include "test_config_files.moc"
