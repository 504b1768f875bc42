// The tray of a day left alone: its icon comes while the window is hidden or minimised, its
// menu carries the run's state and "정지", notices go through the seam, the status bar shows
// today's counts from the ledger, and the loop's tab has the option to go on after errors.
#include "posting/ledger/ledger.h"
#include "ui/fake_dialogs.h"
#include "ui/window/app.h"
#include "ui/window/app_wiring.h"
#include "ui/window/tray.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cwchar>
#endif

using namespace brevanta;
using namespace brevanta::test;
using namespace Qt::Literals::StringLiterals;

namespace {

void add_ledger_line(const QDateTime &when, QStringView outcome)
{
    LedgerEntry e;
    e.time = when;
    e.platform = ledger_platform::NAVER_CAFE.toString();
    e.account = u"naverA"_s;
    e.region = u"서울 강남구 역삼동"_s;
    e.title = u"제목"_s;
    e.outcome = outcome.toString();
    QVERIFY(append_ledger_entry(ledger_path(), e));
}

#ifdef Q_OS_WIN
// Wine's X11 tray shows each icon as a window of this class (a child of its own tray window
// when the desktop has no tray).
BOOL CALLBACK find_tray_icon(HWND h, LPARAM found)
{
    wchar_t cls[64] = {};
    GetClassNameW(h, cls, 63);
    if (IsWindowVisible(h) && std::wcscmp(cls, L"__winex11_tray_icon") == 0)
        *reinterpret_cast<bool *>(found) = true;
    return TRUE;
}

bool wine_tray_icon_shown()
{
    bool found = false;
    EnumWindows(
        [](HWND top, LPARAM f) -> BOOL {
            find_tray_icon(top, f);
            EnumChildWindows(top, find_tray_icon, f);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// A balloon on screen: a visible tooltip window of another process (the shell's).
bool shell_balloon_shown()
{
    HWND tip = nullptr;
    while ((tip = FindWindowExW(nullptr, tip, L"tooltips_class32", nullptr))) {
        DWORD pid = 0;
        GetWindowThreadProcessId(tip, &pid);
        if (IsWindowVisible(tip) && pid != GetCurrentProcessId())
            return true;
    }
    return false;
}
#endif

} // namespace

class TestRunTray final : public QObject {
    Q_OBJECT
    QTemporaryDir data_dir_;

private slots:
    void initTestCase()
    {
        qputenv("BREVANTA_USER_DATA_DIR", data_dir_.path().toUtf8());
        QDir::setCurrent(qEnvironmentVariable("BREVANTA_SOURCE_DIR") + u"/resources"_s);
    }

    void today_counts_come_from_the_ledger()
    {
        const QDateTime now = QDateTime::currentDateTime();
        add_ledger_line(now, ledger_outcome::PUBLISHED);
        add_ledger_line(now, ledger_outcome::PUBLISHED);
        add_ledger_line(now, ledger_outcome::FAILED);
        add_ledger_line(now, ledger_outcome::DRY_RUN);
        add_ledger_line(now.addDays(-1), ledger_outcome::FAILED); // yesterday's
        FakeDialogs dialogs;
        App app(default_app_wiring());
        auto *tray = app.window().findChild<RunTray *>(u"runTray"_s);
        QVERIFY(tray);
        QCOMPARE(tray->today_label()->text(), u"오늘 게시 2 · 실패 1 · 쉬는 계정 0"_s);
        QCOMPARE(app.window().findChild<QLabel *>(u"todayCounts"_s), tray->today_label());
        app.on_close();
        QVERIFY(QFile::remove(ledger_path()));
    }

    void icon_while_hidden_or_minimised()
    {
        FakeDialogs dialogs;
        App app(default_app_wiring());
        auto *tray = app.window().findChild<RunTray *>(u"runTray"_s);
        QVERIFY(tray);
        app.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&app.window()));
        QVERIFY(!tray->icon_wanted());
        app.window().setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(tray->icon_wanted());
        app.window().setWindowState(Qt::WindowNoState);
        QTRY_VERIFY(!tray->icon_wanted());
        app.window().hide();
        QTRY_VERIFY(tray->icon_wanted());
        app.on_close();
    }

    void menu_state_stop_and_notices()
    {
        FakeDialogs dialogs;
        App app(default_app_wiring());
        auto *tray = app.window().findChild<RunTray *>(u"runTray"_s);
        QVERIFY(tray);
        QStringList shown;
        tray->set_notifier([&](const QString &t, const QString &m) { shown << t + u'|' + m; });
        QCOMPARE(tray->run_state(), u"대기 중"_s);

        bool stopped = false;
        app.actions().set_handler(Action::Stop, [&] { stopped = true; });
        QVERIFY(tray->menu()->actions().contains(tray->stop_action()));
        QCOMPARE(tray->stop_action()->text(), u"정지"_s);
        tray->stop_action()->trigger();
        QVERIFY(stopped);

        tray->notify(RunNotice::AccountRested, u"계정 쉼"_s, u"naverA: 글쓰기 제한 — 내일까지 쉽니다."_s);
        QCOMPARE(tray->run_state(), u"대기 중"_s); // a rest is news, not the run's end
        const QString summary = u"등록 반복 종료: 게시 3건, 실패 1건, 쉬는 계정 1개"_s;
        tray->notify(RunNotice::RunEnded, u"등록 반복 종료"_s, summary);
        QCOMPARE(shown, (QStringList{u"계정 쉼|naverA: 글쓰기 제한 — 내일까지 쉽니다."_s,
                                     u"등록 반복 종료|"_s + summary}));
        QCOMPARE(tray->run_state(), summary);
        app.on_close();
    }

#ifdef Q_OS_WIN
    // The real notification area, no recorder: under Wine (how these tests run on Linux) the
    // X11 driver keeps a tray of its own when the desktop has none, one window per icon, and a
    // notice comes up as a balloon, a tooltip window of the shell's process. On Windows itself
    // icons and notices are the shell's own drawing: there only Qt's side is checked.
    void real_icon_and_notice()
    {
        if (QGuiApplication::platformName() != u"windows"_s)
            QSKIP("the offscreen platform has no notification area");
        QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
        QVERIFY(QSystemTrayIcon::supportsMessages());
        const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
        FakeDialogs dialogs;
        App app(default_app_wiring());
        auto *tray = app.window().findChild<RunTray *>(u"runTray"_s);
        QVERIFY(tray);
        auto *icon = tray->findChild<QSystemTrayIcon *>();
        QVERIFY(icon);
        app.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&app.window()));
        QVERIFY(!icon->isVisible());
        if (wine) {
            QVERIFY(!wine_tray_icon_shown());
            QVERIFY(!shell_balloon_shown());
        }

        app.window().hide();
        QTRY_VERIFY(icon->isVisible());
        if (wine)
            QTRY_VERIFY_WITH_TIMEOUT(wine_tray_icon_shown(), 10000);
        // The program's own notifier: a tray message while the icon is there.
        tray->notify(RunNotice::RunEnded, u"등록 반복 종료"_s, u"등록 반복 종료: 게시 3건, 실패 1건, 쉬는 계정 0개"_s);
        if (wine)
            QTRY_VERIFY_WITH_TIMEOUT(shell_balloon_shown(), 15000);

        app.window().show();
        QTRY_VERIFY(!icon->isVisible());
        if (wine)
            QTRY_VERIFY_WITH_TIMEOUT(!wine_tray_icon_shown(), 10000);
        app.on_close();
    }
#endif

    void option_to_go_on_sits_with_the_loop_options()
    {
        FakeDialogs dialogs;
        App app(default_app_wiring());
        auto *box = app.window().findChild<QCheckBox *>(u"continue_on_error"_s);
        QVERIFY(box);
        QCOMPARE(box->text(), u"오류가 나도 다른 계정으로 계속"_s);
        QVERIFY(!box->isChecked());
        box->setChecked(true);
        QVERIFY(app.state().continue_on_error.get());
        app.on_close();
    }
};

QTEST_MAIN(TestRunTray)
#include "test_run_tray.moc"
