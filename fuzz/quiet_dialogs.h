#pragma once
// Answers the window's message boxes and file choosers without showing anything, so the
// real file loaders of the window run inside a fuzz entry point.

#include "ui/window/dialogs.h"

#include <QList>
#include <QPair>
#include <QString>

namespace brevanta::fuzz {

class QuietDialogs final : public UiDialogs {
public:
    QuietDialogs() { set_ui_dialogs(this); }
    ~QuietDialogs() override { set_ui_dialogs(nullptr); }
    QuietDialogs(const QuietDialogs &) = delete;
    QuietDialogs &operator=(const QuietDialogs &) = delete;

    void info(QWidget *, const QString &title, const QString &text) override { shown.append({title, text}); }
    void warning(QWidget *, const QString &title, const QString &text) override { shown.append({title, text}); }
    void error(QWidget *, const QString &title, const QString &text) override { shown.append({title, text}); }
    QString save_file(QWidget *, const QString &, const QString &, const QString &) override { return next_path; }
    QString open_file(QWidget *, const QString &, const QString &) override { return next_path; }
    QString choose_dir(QWidget *, const QString &) override { return next_path; }
    bool open_url(const QUrl &) override { return true; }

    QList<QPair<QString, QString>> shown; // (title, text) of every box
    QString next_path;
};

} // namespace brevanta::fuzz
