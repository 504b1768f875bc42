#pragma once
// Process set-up for the entry points that read files or need Qt's application object:
// made once, on the first input, so the same file serves libFuzzer and the replay driver.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

namespace brevanta::fuzz {

// A QCoreApplication for the lifetime of the process (timers and queued signals want one).
inline void ensure_core_app()
{
    static int argc = 1;
    static char name[] = "brevanta_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

// A private scratch folder, also used as the user data folder so nothing touches the real one.
inline const QString &scratch_dir()
{
    // In memory where there is such a folder: rewriting a file on a journalling disk for every
    // input waits for writeback and slows the run a hundredfold.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/brevanta_fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/brevanta_fuzz-XXXXXX"));
    static const bool ready = [] {
        if (!dir.isValid())
            std::abort();
        qputenv("BREVANTA_USER_DATA_DIR", QFile::encodeName(dir.path()));
        return true;
    }();
    (void)ready;
    static const QString path = dir.path();
    return path;
}

// Replaces path's content with the given bytes.
inline bool put_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

} // namespace brevanta::fuzz
