/*
 * Resolves the program's folders. The executable's folder falls back to the working folder when no
 * application object exists, and the bundle folder can be redirected by an environment variable.
 * The per-user data folder is created on each call. resource_path prefers a file beside the
 * executable and otherwise builds the path under the bundle folder without checking that it
 * exists.
 */
#include "common/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

QString app_dir()
{
    // Without a QCoreApplication, Qt cannot report the executable's path, so the working folder
    // stands in.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString bundle_dir()
{
    // Installed layouts keep data files beside the executable; a packed build may name
    // another folder through BREVANTA_BUNDLE_DIR.
    const QString env = qEnvironmentVariable("BREVANTA_BUNDLE_DIR");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    return app_dir();
}

QString user_data_dir()
{
    QString path = qEnvironmentVariable("BREVANTA_USER_DATA_DIR");
    if (path.isEmpty()) {
        QString base = qEnvironmentVariable("APPDATA").trimmed();
        if (base.isEmpty())
            base = QDir::homePath();
        if (base.isEmpty())
            base = app_dir();
        path = QDir(base).filePath(QString::fromUtf16(APP_INTERNAL_NAME));
    }
    path = QDir(path).absolutePath();
    // mkpath also succeeds when the folder already exists, so repeated calls throw only when
    // creation really fails.
    if (!QDir().mkpath(path))
        throw std::runtime_error(
            QString(u"사용자 데이터 폴더를 만들 수 없습니다: "_s + QDir::toNativeSeparators(path))
                .toStdString());
    return path;
}

static QString join_parts(const QString &base, const QStringList &parts)
{
    QString p = base;
    for (const QString &part : parts)
        p = QDir(p).filePath(part);
    return QDir::cleanPath(p);
}

QString resource_path(const QStringList &parts)
{
    const QString beside = join_parts(app_dir(), parts);
    if (QFileInfo::exists(beside))
        return beside;
    return join_parts(bundle_dir(), parts);
}

} // namespace brevanta
