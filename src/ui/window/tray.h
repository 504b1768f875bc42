#pragma once
// The tray icon of a day left alone: shown while the main window is hidden or minimised, with
// the run's state and "정지" in its menu; the run's notices (ended, an account rests, a post
// failed) go out through a seam, which shows them as tray messages in the program and which
// tests replace with a recorder. The status bar's day counts from the ledger live here too.

#include "core/ui_hooks.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QSystemTrayIcon;

namespace brevanta {

class ActionRouter;
class MainWindow;

class RunTray final : public QObject {
    Q_OBJECT
public:
    // Lives as long as the window (its child).
    RunTray(MainWindow &window, ActionRouter &actions);
    ~RunTray() override;
    Q_DISABLE_COPY_MOVE(RunTray)

    // Where notices go: (title, text). Default: a tray message, or the taskbar's attention
    // when the icon is not shown.
    using Notifier = std::function<void(const QString &title, const QString &text)>;
    void set_notifier(Notifier n) { notifier_ = std::move(n); }
    void notify(RunNotice kind, const QString &title, const QString &text);

    // The run's state for the menu ("대기 중", "등록 반복 중", the last summary).
    void set_run_state(const QString &text);
    QString run_state() const;
    // The icon is wanted while the window is hidden or minimised.
    bool icon_wanted() const { return wanted_; }
    QMenu *menu() const { return menu_; }
    QAction *stop_action() const { return stop_; }

    // "오늘 게시 3 · 실패 1 · 쉬는 계정 1" from the ledger and the resting accounts.
    void refresh_today(int resting_accounts);
    QLabel *today_label() const { return today_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update_icon();

    MainWindow &window_;
    QSystemTrayIcon *icon_ = nullptr;
    QMenu *menu_ = nullptr;
    QAction *state_ = nullptr;
    QAction *stop_ = nullptr;
    QLabel *today_ = nullptr;
    Notifier notifier_;
    bool wanted_ = false;
};

} // namespace brevanta
