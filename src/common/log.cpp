/*
 * Writes timestamped lines to a size-limited, rotating log file, optionally to stderr as well, and
 * passes each line to a registered sink callback. File output starts only after a successful
 * setup_logging; shutdown_logging closes the file so that a later setup can open it again. The
 * file, the configuration and the ready flag are shared and guarded by g_mu, while the sink is an
 * atomic pointer read without the lock.
 */
#include "common/log.h"

#include "common/random.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cstdio>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {
std::mutex g_mu;
LogConfig g_cfg;
bool g_ready = false;
QFile *g_file = nullptr;
std::atomic<LogSink> g_sink{nullptr};

void rotate_locked()
{
    if (g_file) {
        g_file->close();
        delete g_file;
        g_file = nullptr;
    }
    const QString base = g_cfg.file_path;
    if (g_cfg.backup_count > 0) {
        QFile::remove(base + u".%1"_s.arg(g_cfg.backup_count));
        for (int i = g_cfg.backup_count - 1; i >= 1; --i) {
            const QString src = base + u".%1"_s.arg(i);
            if (QFile::exists(src))
                QFile::rename(src, base + u".%1"_s.arg(i + 1));
        }
        QFile::rename(base, base + u".1"_s);
    } else {
        QFile::remove(base);
    }
    g_file = new QFile(base);
    g_file->open(QIODevice::WriteOnly | QIODevice::Append);
}

const char *level_name(LogLevel l)
{
    switch (l) {
    case LogLevel::Info: return "INFO";
    case LogLevel::Warning: return "WARNING";
    case LogLevel::Error: return "ERROR";
    }
    return "INFO";
}
} // namespace

QString format_log_line(LogLevel level, const QString &message)
{
    const QDateTime now = clock().local_now();
    return now.toString(u"yyyy-MM-dd HH:mm:ss"_s) + u',' + now.toString(u"zzz"_s) + u' '
           + QString::fromLatin1(level_name(level)) + u' ' + message;
}

bool setup_logging(const LogConfig &cfg)
{
    std::lock_guard<std::mutex> g(g_mu);
    // A second setup returns true and keeps the first configuration.
    if (g_ready)
        return true;
    g_cfg = cfg;
    QDir().mkpath(QFileInfo(cfg.file_path).absolutePath());
    g_file = new QFile(cfg.file_path);
    if (!g_file->open(QIODevice::WriteOnly | QIODevice::Append)) {
        delete g_file;
        g_file = nullptr;
        return false;
    }
    g_ready = true;
    return true;
}

void shutdown_logging()
{
    std::lock_guard<std::mutex> g(g_mu);
    if (g_file) {
        g_file->close();
        delete g_file;
        g_file = nullptr;
    }
    g_ready = false;
}

void set_log_sink(LogSink sink)
{
    g_sink.store(sink);
}

void log_message(LogLevel level, const QString &message, const QString &trace)
{
    QString line = format_log_line(level, message);
    if (!trace.isEmpty())
        line += u'\n' + trace;
    // The sink is called before the lock is taken, so it receives lines even before setup and may
    // run on several threads at once.
    if (LogSink sink = g_sink.load())
        sink(line);
    std::lock_guard<std::mutex> g(g_mu);
    if (g_cfg.also_stderr || !g_ready) {
        if (g_cfg.also_stderr)
            std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    }
    if (!g_ready || !g_file)
        return;
    const QByteArray bytes = line.toUtf8() + '\n';
    // Roll over like Python's RotatingFileHandler: before a write that would pass the limit.
    if (g_cfg.max_bytes > 0 && g_file->size() > 0 && g_file->size() + bytes.size() > g_cfg.max_bytes)
        rotate_locked();
    // If rotation could not open the new file, the line is not written to a file.
    if (g_file && g_file->isOpen()) {
        g_file->write(bytes);
        g_file->flush();
    }
}

} // namespace brevanta
