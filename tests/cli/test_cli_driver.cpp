// brevanta-cli driver and doctor on a set-up made of stand-ins: a "Chrome" and drivers that are
// copies of a stand-in program reporting a version (Chrome's through its file version on
// Windows), the version lists and the driver archive served from 127.0.0.1. The executable runs from a copy in its own folder, so its driver folder is the
// test's and no other test ever sees the stand-in drivers.

#include "fakes/driver/fake_version_program.h"
#include "fakes/fixture_server.h"
#include "fakes/zip_writer.h"
#include "support/cli_process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace brevanta::fakes;
using namespace brevanta::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString CHROME = u"121.0.6167.85"_s;
const QString OLD_DRIVER = u"120.0.6099.109"_s;

#ifdef Q_OS_WIN
// The platform key used both in the index entry and in the archive's top folder name.
const QString PLATFORM = u"win64"_s;
#else
const QString PLATFORM = u"linux64"_s;
#endif

} // namespace

class TestCliDriver final : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    FixtureServer server_;
    CliEnv env_;
    QString chrome_;

    // The driver path inside the driver folder beside the copied executable, which is where the
    // CLI runs look for the driver.
    QString driver() const { return QDir(env_.bin_dir).filePath(u"driver/"_s + chromedriver_exe_name()); }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp_.isValid());
        QVERIFY(server_.start());
        // bin holds the copied executable and work is the working folder, both inside tmp_, so
        // they vanish with the test.
        env_.bin_dir = tmp_.filePath(u"bin"_s);
        env_.work_dir = tmp_.filePath(u"work"_s);
        QVERIFY(QDir().mkpath(env_.bin_dir) && QDir().mkpath(env_.work_dir));
        const QString cli = QStringLiteral(BREVANTA_CLI_PATH);
        QVERIFY(QFile::copy(cli, QDir(env_.bin_dir).filePath(QFileInfo(cli).fileName())));
        // regions.json is copied from the source tree, whose path comes from BREVANTA_SOURCE_DIR,
        // so the doctor's region-data check has a file to read.
        QVERIFY(QFile::copy(qEnvironmentVariable("BREVANTA_SOURCE_DIR") + u"/resources/regions.json"_s,
                            QDir(env_.bin_dir).filePath(u"regions.json"_s)));
        chrome_ = QDir(tmp_.filePath(u"chrome"_s)).filePath(chrome_exe_name());
        QVERIFY(write_program(chrome_, fake_chrome_of(CHROME)));

        const QString base = server_.base_url();
        // The index holds one version with a single chromedriver download for PLATFORM pointing at
        // /cd.zip on this server; arg fills %1, %2 and %3 by number, not by where they appear in
        // the text.
        server_.serve_static(
            u"/index.json"_s,
            u"{\"versions\":[{\"version\":\"%1\",\"downloads\":{\"chromedriver\":[{\"platform\":\"%3\",\"url\":\"%2/cd.zip\"}]}}]}"_s
                .arg(CHROME, base, PLATFORM)
                .toUtf8(),
            "application/json");
        const QByteArray folder = "chromedriver-" + PLATFORM.toUtf8() + "/";
        const QByteArray zip =
            make_zip({{folder, {}}, {folder + chromedriver_exe_name().toUtf8(), fake_chromedriver_of(CHROME), true}});
        server_.serve_static(u"/cd.zip"_s, zip, "application/zip");
        // Set in this process's environment before any CLI run, so the child processes can fetch
        // the index from the local server.
        qputenv("BREVANTA_DRIVER_INDEX_URL", server_.url(u"/index.json"_s).toUtf8());
    }

    void mismatch_named_then_fixed_by_one_fetch()
    {
        // The old driver is put in place first, so the plain driver run must exit 1 and name both
        // versions along with the --fetch flag as the next step.
        QVERIFY(write_program(driver(), fake_chromedriver_of(OLD_DRIVER)));
        const CliRun before = run_cli(env_, {u"driver"_s, u"--chrome"_s, chrome_});
        QCOMPARE(before.code, 1);
        QVERIFY2(before.err.contains(CHROME) && before.err.contains(OLD_DRIVER) && before.err.contains(u"--fetch"_s),
                 qPrintable(before.out + before.err));

        const CliRun fetch = run_cli(env_, {u"driver"_s, u"--fetch"_s, u"--chrome"_s, chrome_});
        QVERIFY2(fetch.code == 0, qPrintable(fetch.out + fetch.err));
        // Exactly one archive download is allowed for the fetch.
        QCOMPARE(server_.hits(u"/cd.zip"_s), 1);
        QFile fetched(driver());
        QVERIFY(fetched.open(QIODevice::ReadOnly));
        // The installed driver must be byte for byte the program packed in the archive.
        QCOMPARE(fetched.readAll(), fake_chromedriver_of(CHROME));
        fetched.close();

        // A third run without --fetch confirms that the replaced driver now reports CHROME.
        const CliRun after = run_cli(env_, {u"driver"_s, u"--chrome"_s, chrome_});
        QVERIFY2(after.code == 0, qPrintable(after.out + after.err));
        QVERIFY2(after.out.contains(u"chromedriver: "_s + CHROME), qPrintable(after.out));
    }

    void doctor_names_each_fault_with_its_next_step()
    {
        // The settings come from a file, as a scheduler passes them.
        const QString cfg = tmp_.filePath(u"settings.json"_s);
        QFile f(cfg);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(u"{\"chrome_binary\": \"%1\", \"login_url\": \"http://127.0.0.1:9/login\"}"_s.arg(chrome_).toUtf8());
        f.close();

        QVERIFY(write_program(driver(), fake_chromedriver_of(CHROME)));
        const CliRun healthy = run_cli(env_, {u"doctor"_s, u"--config"_s, cfg});
        QVERIFY2(healthy.out.contains(u"[정상] 크롬"_s), qPrintable(healthy.out));
        QVERIFY2(healthy.out.contains(u"[정상] chromedriver"_s), qPrintable(healthy.out));
        // Either the healthy region marker or the file name counts as a region-data line.
        QVERIFY2(healthy.out.contains(u"[정상] 지역 데이터"_s) || healthy.out.contains(u"regions.json"_s),
                 qPrintable(healthy.out));

        // Swapping in the old driver must make doctor exit 1 and mark the chromedriver line as a
        // problem, with an arrow before the next step.
        QVERIFY(write_program(driver(), fake_chromedriver_of(OLD_DRIVER)));
        const CliRun broken = run_cli(env_, {u"doctor"_s, u"--config"_s, cfg});
        QCOMPARE(broken.code, 1);
        const QStringList lines = broken.out.split(u'\n');
        const auto driver_line = std::find_if(lines.begin(), lines.end(),
                                              [](const QString &l) { return l.contains(u"chromedriver"_s); });
        QVERIFY2(driver_line != lines.end(), qPrintable(broken.out));
        QVERIFY2(driver_line->startsWith(u"[문제]"_s) && driver_line->contains(u"→"_s), qPrintable(*driver_line));
        // The summary section is printed even when a check fails.
        QVERIFY2(broken.out.contains(u"점검 결과"_s), qPrintable(broken.out));
    }
};

QTEST_GUILESS_MAIN(TestCliDriver)
#include "test_cli_driver.moc"
