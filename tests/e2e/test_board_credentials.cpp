// XE board accounts in real Chromium against the fake XE site: a wrong password that sends
// the browser elsewhere still fails the login, and after a whole session of the window's
// loop (a refused login, then posts, the log and the automatic configuration file) the board
// password is in no file under the user data folder or the Chrome profile.
#include "common/errors.h"
#include "common/json_file.h"
#include "common/log.h"
#include "e2e/runs_rig.h"
#include "fakes/fake_xe_site.h"
#include "posting/ledger/ledger.h"
#include "core/state/config_files.h"

#include <QDirIterator>
#include <QFile>

using namespace brevanta;
using namespace brevanta::e2e;
using namespace brevanta::fakes;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString PASSWORD = u"Zq7!pw-48151623"_s;

// Files under `root` whose bytes hold `secret` (UTF-8 or UTF-16), relative paths.
QStringList files_holding(const QString &root, const QString &secret)
{
    const QByteArray utf8 = secret.toUtf8();
    const QByteArray utf16(reinterpret_cast<const char *>(secret.utf16()), secret.size() * 2);
    QStringList hits;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.readAll();
        if (bytes.contains(utf8) || bytes.contains(utf16))
            hits << QDir(root).relativeFilePath(path);
    }
    return hits;
}

} // namespace

class TestBoardCredentials final : public QObject {
    Q_OBJECT
    Harness h;
    std::unique_ptr<FakeXeSite> site;
    std::unique_ptr<ScopedSleepScale> fast;

    FakeXeOptions site_options() const
    {
        FakeXeOptions o;
        o.password = PASSWORD;
        return o;
    }

private slots:
    void initTestCase()
    {
        BREVANTA_REQUIRE_BROWSER(h);
        site = std::make_unique<FakeXeSite>(h.server, site_options());
        fast = std::make_unique<ScopedSleepScale>(0.1);
        qputenv("BREVANTA_USER_DATA_DIR", h.work_dir().toUtf8());
    }
    void init() { site->set_options(site_options()); }

    void refused_login_elsewhere_fails_data()
    {
        QTest::addColumn<QString>("redirect");
        QTest::addColumn<QString>("message");
        QTest::addRow("the form again at another address")
            << u"/login?error=1"_s << u"로그인 실패: 로그인 후에도 로그인 화면이 다시 나왔습니다."_s;
        QTest::addRow("the board as a guest")
            << u"/board"_s << u"로그인 실패: 로그인 후 회원 표시(로그아웃)를 찾지 못했습니다."_s;
    }
    void refused_login_elsewhere_fails()
    {
        QFETCH(QString, redirect);
        QFETCH(QString, message);
        FakeXeOptions o = site_options();
        o.refused_login_redirect = redirect;
        site->set_options(o);
        Cfg c = h.base_cfg();
        c.set(u"login_url"_s, site->login_url());
        c.set(u"board_url"_s, site->board_url());
        c.set(u"user_id"_s, u"tester"_s);
        c.set(u"user_pw"_s, u"wrong-password"_s);
        XePoster &p = h.make_poster(c);
        try {
            p.login_once();
            QFAIL("a refused login passed");
        } catch (const UserError &e) {
            QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
        }
        QVERIFY(!p.logged_in);

        // The right password on the same site still logs in.
        p.cfg.set(u"user_pw"_s, PASSWORD);
        p.login_once();
        QVERIFY(p.logged_in);
        p.close();
    }

    void password_lands_in_no_file()
    {
        h.poster.reset();
        setup_logging({QDir(h.work_dir()).filePath(u"zelvano.log"_s)});
        {
            RunsRig rig(u"냉매 압력을 점검하고 충전했습니다."_s);
            rig.state.naver_blog_mode.set(false);
            rig.state.user_data_dir.set(h.profile.path());
            rig.state.login_url.set(site->login_url());
            rig.state.board_url.set(site->board_url());
            rig.state.user_id.set(u"tester"_s);
            rig.state.user_pw.set(PASSWORD);
            rig.state.max_posts.set_text(u"2"_s);
            // The first post meets a refused login (with its debug snapshot), then two go out.
            FakeXeOptions refuse = site_options();
            refuse.reject_login = true;
            refuse.refused_login_redirect = u"/login?error=1"_s;
            site->set_options(refuse);
            const int attempts = site->login_attempts();
            const qsizetype before = site->posts().size();
            rig.posting.handle_register_loop();
            QTRY_VERIFY_WITH_TIMEOUT(site->login_attempts() > attempts, 60000);
            site->set_options(site_options());
            QTRY_VERIFY_WITH_TIMEOUT(!rig.posting.loop_running() && !rig.runner.busy(), 180000);
            QCOMPARE(site->posts().size(), before + 2);
            ConfigFiles files(rig.state);
            QVERIFY(files._autosave_default_config());
        }
        shutdown_logging();

        // The session left its traces where the test looks.
        QVERIFY(QFile::exists(QDir(h.work_dir()).filePath(u"zelvano.log"_s)));
        QVERIFY(QFile::exists(ConfigFiles::_default_cfg_path()));
        const LedgerRead ledger = read_ledger(ledger_path());
        QVERIFY(ledger.entries.size() >= 3);
        QCOMPARE(ledger.entries.first().outcome, u"failed"_s);
        QVERIFY2(ledger.entries.first().reason.startsWith(u"로그인 실패"_s),
                 qPrintable(ledger.entries.first().reason));
        QCOMPARE(ledger.entries.first().account, u"tester"_s);
        QVERIFY(!QDir(h.work_dir()).entryList({u"post_fail_loop_*.html"_s}).isEmpty());

        QCOMPARE(files_holding(h.work_dir(), PASSWORD), QStringList());
        QCOMPARE(files_holding(h.profile.path(), PASSWORD), QStringList());

        // Chrome was told not to offer saving it either.
        const auto prefs = read_json_file(QDir(h.profile.path()).filePath(u"Default/Preferences"_s));
        QVERIFY(prefs && prefs->is_object());
        QCOMPARE(prefs->value("credentials_enable_service", true), false);
        QVERIFY(prefs->contains("profile"));
        QCOMPARE((*prefs)["profile"].value("password_manager_enabled", true), false);
    }
};

QTEST_GUILESS_MAIN(TestBoardCredentials)
#include "test_board_credentials.moc"
