/*
 * Installs Qt's own qtbase translation for a language. It searches the program folder's
 * translations directory, then Qt's install path, and keeps the first file that both loads and
 * installs.
 */
#include "ui/window/qt_translation.h"

#include "common/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

QStringList qt_translation_dirs()
{
    QStringList dirs{QDir(QCoreApplication::applicationDirPath()).filePath(u"translations"_s)};
    const QString qt_dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // When Qt's path is the same folder as the program's, it is searched only once.
    if (!qt_dir.isEmpty() && !dirs.contains(qt_dir))
        dirs << qt_dir;
    return dirs;
}

QString load_qt_translation(QCoreApplication &app, const QString &lang)
{
    const QString name = u"qtbase_"_s + lang + u".qm"_s;
    for (const QString &dir : qt_translation_dirs()) {
        const QString path = QDir(dir).filePath(name);
        if (!QFileInfo(path).isFile())
            continue;
        // Parented to the application, so a translator that installs lives as long as the
        // application.
        auto *tr = new QTranslator(&app);
        if (tr->load(path) && QCoreApplication::installTranslator(tr))
            return path;
        // A file that fails to load or install is discarded with a warning, and the next folder is
        // tried.
        delete tr;
        log_warning(u"Qt 번역 파일을 읽지 못했습니다: "_s + path);
    }
    // Reached only when no folder gave a working file; starting continues in English.
    log_warning(u"Qt 번역 파일이 없습니다 (%1): 기본 버튼이 영어로 보입니다."_s.arg(name));
    return QString();
}

} // namespace brevanta
