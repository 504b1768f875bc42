// The driver process and what it started: a driver abandoned at exit is ended together
// with its browser (a /proc walk on Linux, a job object on Windows). Against
// fake_chromedriver, which starts one stand-in browser process.
#include "posting/webdriver/chromedriver.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#endif
#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

namespace {

bool alive(qint64 pid)
{
#ifdef Q_OS_WIN
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!h)
        return false;
    const bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return running;
#else
    QFile f(u"/proc/%1/stat"_s.arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray st = f.readAll();
    const qsizetype close = st.lastIndexOf(')');
    return close > 0 && close + 2 < st.size() && st.at(close + 2) != 'Z';
#endif
}

void end(qint64 pid)
{
    if (pid <= 0)
        return;
#ifdef Q_OS_WIN
    if (HANDLE h = OpenProcess(PROCESS_TERMINATE, FALSE, DWORD(pid))) {
        TerminateProcess(h, 1);
        CloseHandle(h);
    }
#else
    ::kill(pid_t(pid), SIGKILL);
#endif
}

qint64 read_pid(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
}

} // namespace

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
        const qint64 driver_pid = driver.pid();
        QVERIFY(driver_pid > 0);
        QTRY_VERIFY_WITH_TIMEOUT(read_pid(pid_file) > 0, 30000);
        const qint64 browser_pid = read_pid(pid_file);
        QVERIFY(alive(browser_pid));

        QVERIFY(end_running_drivers() >= 2); // the driver and its browser
        QTRY_VERIFY_WITH_TIMEOUT(!alive(browser_pid), 15000);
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
        QTRY_VERIFY_WITH_TIMEOUT(read_pid(pid_file) > 0, 30000);
        driver.stop();
        QVERIFY(!driver.running());
        QTRY_VERIFY_WITH_TIMEOUT(!alive(driver_pid), 15000);
        QCOMPARE(end_running_drivers(), 0);
        // A browser runs detached from its driver; this test's stand-in must not outlive it.
        end(read_pid(pid_file));
    }
};

QTEST_GUILESS_MAIN(TestDriverProcess)
#include "test_driver_process.moc"
