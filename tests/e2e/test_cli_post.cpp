// brevanta-cli post against the fake XE site and the fake cafe in real Chromium: the XE
// account comes from the environment, the region from the file's list, Naver posts go out
// from the file's profile without a pause for a hand login, and the exit code tells whether
// every requested post was published.
#include "e2e/e2e_harness.h"

#include "common/json_file.h"
#include "common/text.h"
#include "fakes/cafe/fake_cafe.h"
#include "fakes/fake_xe_site.h"

#include <QProcess>

using namespace brevanta;
using namespace brevanta::e2e;
using namespace brevanta::fakes;
using namespace Qt::Literals::StringLiterals;

class TestCliPost final : public QObject {
    Q_OBJECT
    Harness h;
    std::unique_ptr<FakeXeSite> site;
    FakeCafe cafe;

    QString cli() const { return QCoreApplication::applicationDirPath() + u"/../../bin/brevanta-cli"_s; }

    QString write_config(const QString &user_id)
    {
        ordered_json j;
        j["login_url"] = ss(site->login_url());
        j["board_url"] = ss(site->board_url());
        j["headless"] = true;
        j["interval_sec"] = 1;
        j["user_data_dir"] = ss(h.profile.path());
        j["chrome_binary"] = ss(chromium_binary());
        j["naver_blog_mode"] = false;
        j["_use_openai"] = false;
        j["_selected_article_regions"] = ordered_json::array({"경기도 수원시 권선동"});
        if (!user_id.isEmpty()) {
            ordered_json profile;
            profile["user_id"] = ss(user_id);
            j["_region_site_map"]["경기도 수원시 권선동"] = profile;
        }
        const QString path = h.work_dir() + u"/post_config.json"_s;
        write_json_file_atomic(path, j);
        return path;
    }

    QString write_naver_config()
    {
        ordered_json j;
        j["naver_blog_mode"] = true;
        j["headless"] = true;
        j["interval_sec"] = 1;
        j["chrome_binary"] = ss(chromium_binary());
        j["_use_openai"] = false;
        j["naver_category_name"] = ss(cafe.direct_board_url(u"123"_s, u"45"_s));
        j["_naver_account_profiles"] = ss(u"cafe-cli|"_s + h.profile.path() + u"|ON"_s);
        j["_selected_article_regions"] = ordered_json::array({"경기도 오산시 궐동"});
        const QString path = h.work_dir() + u"/naver_config.json"_s;
        write_json_file_atomic(path, j);
        return path;
    }

    QProcessEnvironment naver_env() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"BREVANTA_USER_DATA_DIR"_s, h.work_dir());
        env.insert(u"BREVANTA_SLEEP_SCALE"_s, u"0.15"_s);
        env.insert(u"BREVANTA_CAFE_ORIGIN"_s, cafe.origin());
        env.insert(u"BREVANTA_NAVER_HOME_URL"_s, cafe.home_url());
        return env;
    }

    int run(const QStringList &args, const QProcessEnvironment &env, QString *out)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(cli(), args);
        if (!p.waitForFinished(180000))
            return -1;
        *out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitCode();
    }

private slots:
    void initTestCase()
    {
        BREVANTA_REQUIRE_BROWSER(h);
        site = std::make_unique<FakeXeSite>(h.server);
        QVERIFY(cafe.start());
    }
    void init() { cafe.set_options(FakeCafeOptions{}); }

    void publishes_with_the_environment_account()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"BREVANTA_XE_USER"_s, u"tester"_s);
        env.insert(u"BREVANTA_XE_PASSWORD"_s, u"pw-1234"_s);
        env.insert(u"BREVANTA_USER_DATA_DIR"_s, h.work_dir());
        env.insert(u"BREVANTA_SLEEP_SCALE"_s, u"0.1"_s);
        QString out;
        const int rc = run({u"post"_s, u"--config"_s, write_config(QString()), u"--count"_s, u"1"_s}, env, &out);
        QVERIFY2(rc == 0, qPrintable(out));
        QVERIFY2(out.contains(u"완료: 1/1개 게시"_s), qPrintable(out));
        const auto posts = site->posts();
        QCOMPARE(posts.size(), 1);
        // The title leads with a form of the region: "수원 권선동 …", "권선동 …", "수원시 …".
        QVERIFY2(posts[0].title.contains(u"수원"_s) || posts[0].title.contains(u"권선"_s), qPrintable(posts[0].title));
        QVERIFY(!out.contains(u"pw-1234"_s)); // the password never reaches the output
    }

    // --headless opens Chrome without a display although the file asks for a window,
    // --dry-run fills the form without submitting, --interval replaces the file's wait, and
    // the countdown shows only between posts, never after the last one.
    void dry_run_interval_and_headless_options_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("countdowns");
        QTest::addRow("two posts, one wait") << 2 << 3 << 1;
        // A long interval after the only post would hold the run for ten minutes.
        QTest::addRow("one post, no wait") << 1 << 600 << 0;
    }
    void dry_run_interval_and_headless_options()
    {
        QFETCH(int, count);
        QFETCH(int, interval);
        QFETCH(int, countdowns);
        QString path = write_config(QString());
        auto j = read_json_file(path);
        QVERIFY(j);
        (*j)["headless"] = false;
        (*j)["interval_jitter_sec"] = 0;
        write_json_file_atomic(path, *j);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(u"DISPLAY"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        env.insert(u"BREVANTA_XE_USER"_s, u"tester"_s);
        env.insert(u"BREVANTA_XE_PASSWORD"_s, u"pw-1234"_s);
        env.insert(u"BREVANTA_USER_DATA_DIR"_s, h.work_dir());
        env.insert(u"BREVANTA_SLEEP_SCALE"_s, u"0.1"_s);
        const qsizetype before = site->posts().size();
        QString out;
        const int rc = run({u"post"_s, u"--config"_s, path, u"--count"_s, QString::number(count),
                            u"--interval"_s, QString::number(interval), u"--dry-run"_s, u"--headless"_s},
                           env, &out);
        QVERIFY2(rc == 0, qPrintable(out));
        QVERIFY2(out.contains(u"완료: %1/%1개 채움(미제출)"_s.arg(count)), qPrintable(out));
        QCOMPARE(site->posts().size(), before); // nothing submitted
        QCOMPARE(int(out.count(u"⏳ 다음 작업까지 남은 시간: "_s)), countdowns);
        // The first count shows the whole seconds left: the interval, or one less once the
        // count has started (the file's own interval of 1 s would show 0 or 1).
        if (countdowns > 0)
            QVERIFY2(out.contains(u"⏳ 다음 작업까지 남은 시간: %1s"_s.arg(interval))
                         || out.contains(u"⏳ 다음 작업까지 남은 시간: %1s"_s.arg(interval - 1)),
                     qPrintable(out));
    }

    void missing_account_fails()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(u"BREVANTA_XE_USER"_s);
        env.remove(u"BREVANTA_XE_PASSWORD"_s);
        env.insert(u"BREVANTA_USER_DATA_DIR"_s, h.work_dir());
        QString out;
        const int rc = run({u"post"_s, u"--config"_s, write_config(u"tester"_s)}, env, &out);
        QVERIFY(rc != 0);
        QVERIFY2(out.contains(u"로그인/게시판/아이디/비번을 입력하세요."_s), qPrintable(out));
    }

    void naver_posts_from_the_profile_without_a_pause()
    {
        const qsizetype before = cafe.articles().size();
        QString out;
        const int rc = run({u"post"_s, u"--config"_s, write_naver_config(), u"--count"_s, u"2"_s}, naver_env(), &out);
        QVERIFY2(rc == 0, qPrintable(out));
        QVERIFY2(out.contains(u"완료: 2/2개 게시"_s), qPrintable(out));
        const auto arts = cafe.articles();
        QCOMPARE(arts.size(), before + 2);
        for (const FakeCafeArticle &a : arts.mid(before)) {
            QVERIFY2(a.title.contains(u"오산"_s) || a.title.contains(u"궐동"_s), qPrintable(a.title));
            QVERIFY(!a.blocks.isEmpty());
            QCOMPARE(a.menuid, u"45"_s);
        }
    }

    void naver_failure_ends_the_run()
    {
        FakeCafeOptions broken;
        broken.unwritable_menus = {u"45"_s};
        cafe.set_options(broken);
        const qsizetype before = cafe.articles().size();
        QString out;
        const int rc = run({u"post"_s, u"--config"_s, write_naver_config(), u"--count"_s, u"3"_s}, naver_env(), &out);
        QVERIFY(rc != 0);
        QVERIFY2(out.contains(u"[등록 실패] 네이버 카페 글쓰기 진입이 write-error 페이지로 이동했습니다."_s), qPrintable(out));
        QVERIFY2(out.contains(u"완료: 0/3개 게시"_s), qPrintable(out));
        QCOMPARE(cafe.articles().size(), before);
    }
};

QTEST_GUILESS_MAIN(TestCliPost)
#include "test_cli_post.moc"
