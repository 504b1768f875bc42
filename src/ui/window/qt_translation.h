#pragma once
// Qt's own Korean translation, so standard buttons and dialogs ("확인", "취소", the file
// chooser) speak the same language as the rest of the window.

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace brevanta {

// Where qtbase_<lang>.qm is looked for, in order: <program folder>/translations (the Windows
// package ships it there), then Qt's own translations folder.
QStringList qt_translation_dirs();

// Installs Qt's translation for lang on app; returns the file loaded, or empty when none was
// found (the buttons then stay in English, which is no reason not to start).
QString load_qt_translation(QCoreApplication &app, const QString &lang = QStringLiteral("ko"));

} // namespace brevanta
