#pragma once
// The program-wide logger "Brevanta": one rotating file, safe from any thread.
// Line format: "2026-12-16 10:49:05,123 INFO message", followed by trace lines if given.
// Never pass a secret (API key, password) to these functions.

#include <QString>

namespace brevanta {

enum class LogLevel { Info, Warning, Error };

struct LogConfig {
    QString file_path;                    // usually user_data_dir()/zelvano.log
    qint64 max_bytes = 2'000'000;         // rotate when a line would pass this size
    int backup_count = 3;                 // .1 .. .3, the oldest dropped
    bool also_stderr = false;
};

// Attaches the rotating file handler once; later calls are ignored (as the logger keeps
// its first handler). Returns false when the file cannot be opened.
bool setup_logging(const LogConfig &cfg);
// Detaches the handler (tests).
void shutdown_logging();

void log_message(LogLevel level, const QString &message, const QString &trace = QString());
inline void log_info(const QString &m) { log_message(LogLevel::Info, m); }
inline void log_warning(const QString &m) { log_message(LogLevel::Warning, m); }
inline void log_error(const QString &m, const QString &trace = QString()) { log_message(LogLevel::Error, m, trace); }

// The formatted line without the trailing newline (exposed for tests).
QString format_log_line(LogLevel level, const QString &message);

// Optional observer (tests, the CLI's --verbose): called with each formatted line.
using LogSink = void (*)(const QString &line);
void set_log_sink(LogSink sink);

} // namespace brevanta
