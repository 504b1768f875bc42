#include "posting/webdriver/chromedriver.h"

#include "posting/webdriver/errors.h"
#include "posting/webdriver/webdriver.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>

#include "common/paths.h"

#include <chrono>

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
        base_url_ = u"http://127.0.0.1:%1"_s.arg(port_);
        const auto deadline = std::chrono::steady_clock::now()
            + std::chrono::milliseconds(qint64(ready_timeout_s * 1000));
        while (std::chrono::steady_clock::now() < deadline) {
            if (proc_->state() == QProcess::NotRunning)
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
    if (proc_->state() != QProcess::NotRunning) {
        proc_->terminate();
        if (!proc_->waitForFinished(3000)) {
            proc_->kill();
            proc_->waitForFinished(3000);
        }
    }
    proc_.reset();
}

QString find_chromedriver()
{
#ifdef Q_OS_WIN
    const QString exe = u"chromedriver.exe"_s;
#else
    const QString exe = u"chromedriver"_s;
#endif
    const QString beside = resource_path({u"driver"_s, exe});
    if (QFileInfo(beside).isFile())
        return beside;
    const QString on_path = QStandardPaths::findExecutable(u"chromedriver"_s);
    if (!on_path.isEmpty())
        return on_path;
    QStringList usual = {u"/usr/bin/chromedriver"_s, u"/usr/lib/chromium/chromedriver"_s,
                         u"/usr/local/bin/chromedriver"_s, u"/snap/bin/chromium.chromedriver"_s};
    for (const char *env : {"PROGRAMFILES", "PROGRAMFILES(X86)", "LOCALAPPDATA"}) {
        const QString base = qEnvironmentVariable(env);
        if (!base.isEmpty())
            usual << QDir(base).filePath(u"chromedriver/chromedriver.exe"_s);
    }
    for (const QString &p : usual)
        if (QFileInfo(p).isFile())
            return p;
    return {};
}

} // namespace brevanta
