// brevanta-cli post against the fake XE site in real Chromium: the account comes from the
// environment, the region from the file's list, and the exit code tells whether every
// requested post was published.
#include "e2e/e2e_harness.h"

#include "common/json_file.h"
#include "common/text.h"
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
    }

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
        QVERIFY(posts[0].title.contains(u"수원"_s));
        QVERIFY(!out.contains(u"pw-1234"_s)); // the password never reaches the output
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
};

QTEST_GUILESS_MAIN(TestCliPost)
#include "test_cli_post.moc"
