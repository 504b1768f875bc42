#pragma once
// The one seam for message boxes, file and folder choosers and opening web pages, so GUI
// tests can answer them. Everything in the window asks ui_dialogs(), never QMessageBox.

#include "core/ui_hooks.h"

#include <QString>
#include <QUrl>

class QWidget;

namespace brevanta {

class UiDialogs {
public:
    virtual ~UiDialogs() = default;
    virtual void info(QWidget *parent, const QString &title, const QString &text);
    virtual void warning(QWidget *parent, const QString &title, const QString &text);
    virtual void error(QWidget *parent, const QString &title, const QString &text);
    // A yes/no question; true for yes.
    virtual bool question(QWidget *parent, const QString &title, const QString &text);
    // filter in Qt form ("JSON 파일 (*.json);;모든 파일 (*.*)"); "" when cancelled.
    virtual QString save_file(QWidget *parent, const QString &title, const QString &filter,
                              const QString &default_suffix);
    virtual QString open_file(QWidget *parent, const QString &title, const QString &filter);
    virtual QString choose_dir(QWidget *parent, const QString &title);
    virtual bool open_url(const QUrl &url);
};

// The current seam (the real dialogs unless a test installed another, not owned).
UiDialogs &ui_dialogs();
void set_ui_dialogs(UiDialogs *d); // nullptr restores the real dialogs

// The core's message boxes and file questions answered by the current seam over parent
// (the rest of the hooks left empty for the caller to fill).
UiHooks dialog_hooks(QWidget *parent);

} // namespace brevanta
