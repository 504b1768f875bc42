#include "posting/webdriver/chromedriver.h"

#include "posting/webdriver/errors.h"
#include "posting/webdriver/versions.h"
#include "posting/webdriver/webdriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QMultiHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>

#include "common/paths.h"

#include <chrono>
#include <mutex>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#endif

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include <map>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

int free_loopback_port()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const int port = probe.serverPort();
    probe.close();
    return port;
}

namespace {

// The drivers started by this program and not stopped yet: process id and, on Windows,
// the job object that holds the driver and everything it starts.
std::mutex g_drivers_mu;
std::map<qint64, void *> g_drivers;

#ifdef Q_OS_WIN
// Jobs of drivers that were stopped. A browser left open by such a driver (it runs
// detached) stays in the job, and the job ends with this program: its handle closes at
// exit, crash included, and KILL_ON_JOB_CLOSE ends whatever is still in it, so no browser
// outlives the program holding its profile.
std::vector<HANDLE> g_retired_jobs;

// Windows has no process groups and Chrome's helpers are not children we could walk
// reliably (a parent id may be reused). A job takes in every process the driver starts.
HANDLE job_for(qint64 pid)
{
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job)
        return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    HANDLE proc = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, DWORD(pid));
    // The driver starts no browser before its first session request, so joining it right
    // after start misses none of them.
    const bool joined = proc && AssignProcessToJobObject(job, proc);
    if (proc)
        CloseHandle(proc);
    if (!joined) {
        CloseHandle(job);
        return nullptr;
    }
    return job;
}

int end_job(HANDLE job)
{
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION acct{};
    const bool counted =
        QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &acct, sizeof acct, nullptr);
    if (!TerminateJobObject(job, 1))
        return 0;
    return counted ? int(acct.ActiveProcesses) : 1;
}
#endif

void remember_driver(qint64 pid)
{
    void *job = nullptr;
#ifdef Q_OS_WIN
    job = job_for(pid);
#endif
    std::lock_guard<std::mutex> g(g_drivers_mu);
    g_drivers[pid] = job;
}

void forget_driver(qint64 pid)
{
    std::lock_guard<std::mutex> g(g_drivers_mu);
    const auto it = g_drivers.find(pid);
    if (it == g_drivers.end())
        return;
#ifdef Q_OS_WIN
    if (it->second)
        g_retired_jobs.push_back(it->second);
#endif
    g_drivers.erase(it);
}

#ifdef Q_OS_LINUX
// Parent and state of a process from /proc/<pid>/stat ("pid (comm) state ppid ...").
bool read_stat(qint64 pid, qint64 *ppid, char *state)
{
    QFile f(u"/proc/%1/stat"_s.arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = f.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 4 >= line.size())
        return false;
    const QList<QByteArray> rest = line.mid(close + 2).split(' ');
    if (rest.size() < 2 || rest.at(0).isEmpty())
        return false;
    *state = rest.at(0).at(0);
    bool ok = false;
    *ppid = rest.at(1).toLongLong(&ok);
    return ok;
}

// The driver and everything under it, parents first.
QList<qint64> process_tree(qint64 root)
{
    QMultiHash<qint64, qint64> children;
    for (const QString &name : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        qint64 ppid = 0;
        char state = 0;
        if (ok && read_stat(pid, &ppid, &state))
            children.insert(ppid, pid);
    }
    QList<qint64> tree{root};
    for (qsizetype i = 0; i < tree.size(); ++i)
        tree += children.values(tree.at(i));
    return tree;
}

bool alive(qint64 pid)
{
    qint64 ppid = 0;
    char state = 0;
    return read_stat(pid, &ppid, &state) && state != 'Z' && state != 'X';
}
#endif

} // namespace

int end_running_drivers() noexcept
{
    std::map<qint64, void *> drivers;
    {
        std::lock_guard<std::mutex> g(g_drivers_mu);
        drivers.swap(g_drivers);
    }
    int signalled = 0;
#ifdef Q_OS_WIN
    for (const auto &[pid, job] : drivers) {
        if (job) {
            signalled += end_job(HANDLE(job));
            CloseHandle(HANDLE(job));
        } else if (HANDLE proc = OpenProcess(PROCESS_TERMINATE, FALSE, DWORD(pid))) {
            // No job (a system that refused one): at least the driver goes.
            if (TerminateProcess(proc, 1))
                ++signalled;
            CloseHandle(proc);
        }
    }
#endif
#ifdef Q_OS_UNIX
    try {
        QList<qint64> all;
        for (const auto &[d, job] : drivers) {
            Q_UNUSED(job);
#ifdef Q_OS_LINUX
            // Only our own child: a driver that ended by itself may have left its id to
            // another process by now.
            qint64 ppid = 0;
            char state = 0;
            if (!read_stat(d, &ppid, &state) || ppid != qint64(::getpid()))
                continue;
            all += process_tree(d);
#else
            all << d;
#endif
        }
        for (const qint64 pid : all)
            if (::kill(pid_t(pid), SIGTERM) == 0)
                ++signalled;
#ifdef Q_OS_LINUX
        // A browser gets a moment to close its profile cleanly; what still runs is killed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        QList<qint64> left = all;
        while (!left.isEmpty() && std::chrono::steady_clock::now() < deadline) {
            QThread::msleep(50);
            left.removeIf([](qint64 pid) { return !alive(pid); });
        }
        for (const qint64 pid : left)
            ::kill(pid_t(pid), SIGKILL);
#endif
    } catch (...) {
    }
#endif
    return signalled;
}

ChromeDriverProcess::ChromeDriverProcess() = default;

ChromeDriverProcess::~ChromeDriverProcess()
{
    stop();
}

bool ChromeDriverProcess::running() const
{
    return proc_ && proc_->state() != QProcess::NotRunning;
}

qint64 ChromeDriverProcess::pid() const
{
    return running() ? proc_->processId() : 0;
}

void ChromeDriverProcess::start(const QString &executable, double ready_timeout_s)
{
    stop();
    if (executable.isEmpty() || !QFileInfo(executable).isFile())
        throw WebDriverError(u"driver start"_s, u"chromedriver를 찾지 못했습니다: %1"_s.arg(executable));
    // A port that was free a moment ago can be taken by someone else; try a few.
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = free_loopback_port();
        if (port_ == 0)
            continue;
        proc_ = std::make_unique<QProcess>();
        // Its chatter is of no use to us and must never fill an unread pipe.
        proc_->setStandardOutputFile(QProcess::nullDevice());
        proc_->setStandardErrorFile(QProcess::nullDevice());
        proc_->start(executable, {u"--port=%1"_s.arg(port_)});
        if (!proc_->waitForStarted(10000)) {
            const QString err = proc_->errorString();
            proc_.reset();
            throw WebDriverError(u"driver start"_s, u"chromedriver 실행 실패: %1"_s.arg(err));
        }
        pid_ = proc_->processId();
        remember_driver(pid_);
        base_url_ = u"http://127.0.0.1:%1"_s.arg(port_);
        const auto deadline = std::chrono::steady_clock::now()
            + std::chrono::milliseconds(qint64(ready_timeout_s * 1000));
        while (std::chrono::steady_clock::now() < deadline) {
            // Without an event loop on this thread the state changes only inside a wait.
            if (proc_->state() == QProcess::NotRunning || proc_->waitForFinished(0))
                break; // port clash or a broken binary: try again
            try {
                const QJsonValue v = webdriver_call(base_url_, u"GET"_s, u"/status"_s, {}, 2.0);
                if (v.toObject().value(u"ready"_s).toBool(true))
                    return;
            } catch (const WebDriverError &) {
            }
            QThread::msleep(50);
        }
        stop();
    }
    throw WebDriverError(u"driver start"_s, u"chromedriver가 응답하지 않습니다."_s);
}

void ChromeDriverProcess::stop() noexcept
{
    if (!proc_)
        return;
    forget_driver(pid_);
    pid_ = 0;
    if (proc_->state() != QProcess::NotRunning) {
#ifdef Q_OS_WIN
        // terminate() only asks windows to close, and chromedriver has none: it would
        // wait out the whole time for nothing.
        proc_->kill();
#else
        proc_->terminate();
        if (!proc_->waitForFinished(3000))
            proc_->kill();
#endif
        proc_->waitForFinished(3000);
    }
    proc_.reset();
}

QString find_chromedriver()
{
    return chromedriver_candidates().value(0);
}

} // namespace brevanta
