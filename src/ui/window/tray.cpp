/*
 * Puts a tray icon and a status-bar day counter around the main window. The constructor builds the
 * menu (a state line, "창 열기" and "정지"), the icon and the default notifier, then filters the
 * window's show, hide and state-change events. On each of those events update_icon shows the icon
 * only while the window is hidden or minimised. notify routes run notices through notifier_, which
 * set_notifier may replace.
 */
#include "ui/window/tray.h"

#include "core/runs/failures.h"
#include "posting/ledger/ledger.h"
#include "ui/window/actions.h"
#include "ui/window/main_window.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

RunTray::RunTray(MainWindow &window, ActionRouter &actions) : QObject(&window), window_(window)
{
    setObjectName(u"runTray"_s);
    menu_ = new QMenu(&window);
    state_ = menu_->addAction(u"대기 중"_s);
    // Disabled so the first entry reads as a state line rather than a command; set_run_state
    // rewrites its text.
    state_->setEnabled(false);
    menu_->addSeparator();
    auto *open = menu_->addAction(u"창 열기"_s);
    connect(open, &QAction::triggered, &window, [this] {
        window_.showNormal();
        window_.raise();
        window_.activateWindow();
    });
    stop_ = menu_->addAction(u"정지"_s);
    // Raises Action::Stop through the router, which is captured by reference and used at trigger
    // time.
    connect(stop_, &QAction::triggered, this, [&actions] { actions.trigger(Action::Stop); });

    icon_ = new QSystemTrayIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon), this);
    icon_->setToolTip(u"Brevanta"_s);
    icon_->setContextMenu(menu_);
    // A single click (Trigger) or a double click restores the window; other reasons, such as the
    // context-menu click, do nothing here.
    connect(icon_, &QSystemTrayIcon::activated, &window, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::DoubleClick || r == QSystemTrayIcon::Trigger) {
            window_.showNormal();
            window_.activateWindow();
        }
    });

    // With the icon hidden or messages unsupported, the title and text are not shown anywhere and
    // only the taskbar alert remains. Otherwise the message stays up for 10000 ms, that is 10 s.
    notifier_ = [this](const QString &title, const QString &text) {
        if (icon_->isVisible() && QSystemTrayIcon::supportsMessages())
            icon_->showMessage(title, text, QSystemTrayIcon::Information, 10000);
        else
            QApplication::alert(&window_);
    };

    today_ = new QLabel(window.statusBar());
    today_->setObjectName(u"todayCounts"_s);
    window.statusBar()->addPermanentWidget(today_);
    window.installEventFilter(this);
}

RunTray::~RunTray() = default;

void RunTray::notify(RunNotice kind, const QString &title, const QString &text)
{
    // A RunEnded notice also becomes the menu's state line and the tooltip, so the last summary
    // stays visible after the message fades.
    if (kind == RunNotice::RunEnded)
        set_run_state(text);
    if (notifier_)
        notifier_(title, text);
}

void RunTray::set_run_state(const QString &text)
{
    state_->setText(text);
    icon_->setToolTip(u"Brevanta — "_s + text);
}

QString RunTray::run_state() const
{
    return state_->text();
}

void RunTray::refresh_today(int resting_accounts)
{
    // Rereads the ledger file on every call and counts only entries of the current local date.
    const LedgerDayCounts c = ledger_day_counts(read_ledger(ledger_path()).entries, QDate::currentDate());
    today_->setText(today_counts_text(c.published, c.failed, resting_accounts));
}

bool RunTray::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &window_) {
        switch (event->type()) {
        case QEvent::WindowStateChange:
        case QEvent::Hide:
        case QEvent::Show:
            update_icon();
            break;
        default:
            break;
        }
    }
    // Never consumes the event, so the window still handles everything this filter watched.
    return QObject::eventFilter(watched, event);
}

void RunTray::update_icon()
{
    // wanted_ is recorded even when no system tray exists, so icon_wanted still reports what the
    // window's state asks for.
    wanted_ = window_.isHidden() || window_.isMinimized();
    if (QSystemTrayIcon::isSystemTrayAvailable())
        icon_->setVisible(wanted_);
}

} // namespace brevanta
