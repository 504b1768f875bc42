// The driver process and what it started: a driver abandoned at exit is ended together
// with its browser (a /proc walk on Linux, a job object on Windows). Against
// fake_chromedriver, which starts one stand-in browser process.
#include "posting/webdriver/chromedriver.h"
#include "support/processes.h"

#include <QTemporaryDir>
#include <QTest>

using namespace brevanta;
using namespace brevanta::testing;
using namespace Qt::Literals::StringLiterals;

class TestDriverProcess final : public QObject {
    Q_OBJECT
private slots:
    void abandoned_driver_and_its_browser_are_ended()
    {
#if !defined(Q_OS_LINUX) && !defined(Q_OS_WIN)
        QSKIP("only the driver itself is ended on this system");
#endif
        QTemporaryDir dir;
        const QString pid_file = dir.filePath(u"browser.pid"_s);
        qputenv("FAKE_DRIVER_BROWSER_PID_FILE", pid_file.toUtf8());
        ChromeDriverProcess driver;
        driver.start(QStringLiteral(FAKE_CHROMEDRIVER_PATH), 60.0);
        QVERIFY(driver.pid() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(pid_from_file(pid_file) > 0, 30000);
        const qint64 browser = pid_from_file(pid_file);
        QVERIFY(process_alive(browser));

        QVERIFY(end_running_drivers() >= 2); // the driver and its browser
        QTRY_VERIFY_WITH_TIMEOUT(!process_alive(browser), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!driver.running(), 15000);
        QCOMPARE(end_running_drivers(), 0); // nothing is left on the list
    }

    // A driver stopped the ordinary way leaves the list, and its process ends.
    void stopped_driver_leaves_the_list()
    {
        QTemporaryDir dir;
        const QString pid_file = dir.filePath(u"browser.pid"_s);
        qputenv("FAKE_DRIVER_BROWSER_PID_FILE", pid_file.toUtf8());
        ChromeDriverProcess driver;
        driver.start(QStringLiteral(FAKE_CHROMEDRIVER_PATH), 60.0);
        const qint64 driver_pid = driver.pid();
        QVERIFY(driver_pid > 0);
        QTRY_VERIFY_WITH_TIMEOUT(pid_from_file(pid_file) > 0, 30000);
        driver.stop();
        QVERIFY(!driver.running());
        QTRY_VERIFY_WITH_TIMEOUT(!process_alive(driver_pid), 15000);
        QCOMPARE(end_running_drivers(), 0);
        // A browser runs detached from its driver; this test's stand-in must not outlive it.
        end_process(pid_from_file(pid_file));
    }
};

QTEST_GUILESS_MAIN(TestDriverProcess)
#include "test_driver_process.moc"
