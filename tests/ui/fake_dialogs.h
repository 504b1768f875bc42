/*
 * FakeDialogs stands in for the window's dialogs. On construction it registers itself as the
 * dialog handler, and on destruction it resets the handler to null, so one instance should live
 * for the whole test. Message boxes are recorded in boxes with their kind; questions are recorded
 * there too and answered with answer_yes. File and folder choosers add their title to asked and
 * return next_path. Opened addresses are recorded in urls and reported as opened.
 */
#pragma once
// Answers the window's message boxes and file choosers in tests and records what was shown.

#include "ui/widgets/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace brevanta::test {

struct ShownBox {
    QString kind; // "info", "warning", "error"
    QString title;
    QString text;
};

class FakeDialogs final : public UiDialogs {
public:
    FakeDialogs() { set_ui_dialogs(this); }
    ~FakeDialogs() override { set_ui_dialogs(nullptr); }

    void info(QWidget *, const QString &title, const QString &text) override { boxes.append({QStringLiteral("info"), title, text}); }
    void warning(QWidget *, const QString &title, const QString &text) override { boxes.append({QStringLiteral("warning"), title, text}); }
    void error(QWidget *, const QString &title, const QString &text) override { boxes.append({QStringLiteral("error"), title, text}); }
    bool question(QWidget *, const QString &title, const QString &text) override
    {
        boxes.append({QStringLiteral("question"), title, text});
        return answer_yes;
    }
    QString save_file(QWidget *, const QString &title, const QString &, const QString &) override
    {
        asked.append(title);
        return next_path;
    }
    QString open_file(QWidget *, const QString &title, const QString &) override
    {
        asked.append(title);
        return next_path;
    }
    QString choose_dir(QWidget *, const QString &title) override
    {
        asked.append(title);
        return next_path;
    }
    bool open_url(const QUrl &url) override
    {
        urls.append(url.toString());
        return true;
    }

    QList<ShownBox> boxes;
    QStringList asked;
    QStringList urls;
    // An empty next_path is returned as is, which callers treat as a cancelled chooser.
    QString next_path;
    // False by default, so question boxes are declined unless a test sets this.
    bool answer_yes = false;
};

} // namespace brevanta::test
