/*
 * Guards Qt event delivery against exceptions and keeps the static close-error bookkeeping. notify
 * wraps every dispatch. Outside shutdown, an escaping exception is printed, logged and reported.
 * During shutdown it goes through the harmless test and report_close_error instead. State lives in
 * namespace-scope atomics and function-local statics shared by all callers.
 */
#include "app/guarded_application.h"

#include "common/log.h"

#include <QMessageBox>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {
// Atomics, so the flag and the counter can be read and written without a data race.
std::atomic<bool> g_shutting_down{false};
std::atomic<int> g_close_errors{0};
GuardedApplication::HarmlessTest &harmless_test()
{
    // Empty until set. is_harmless_teardown_error checks for this first, so with no test installed
    // no error counts as harmless.
    static GuardedApplication::HarmlessTest t;
    return t;
}
bool a_window_is_open()
{
    // Any visible top-level widget counts. A close error is therefore shown in a box only while
    // some window is still on screen; otherwise it is only logged and printed.
    const auto tops = QApplication::topLevelWidgets();
    return std::any_of(tops.begin(), tops.end(), [](const QWidget *w) { return w->isVisible(); });
}
GuardedApplication::Reporter &reporter()
{
    static GuardedApplication::Reporter r;
    return r;
}
} // namespace

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

void GuardedApplication::set_shutting_down(bool on)
{
    g_shutting_down = on;
}

bool GuardedApplication::shutting_down()
{
    return g_shutting_down;
}

void GuardedApplication::set_harmless_teardown_test(HarmlessTest t)
{
    harmless_test() = std::move(t);
}

bool GuardedApplication::is_harmless_teardown_error(const std::exception &e)
{
    return harmless_test() && harmless_test()(e);
}

void GuardedApplication::report_close_error(const QString &text)
{
    ++g_close_errors;
    log_error(u"종료 중 오류: "_s + text);
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    if (a_window_is_open())
        report(u"종료 중 오류"_s, text);
}

int GuardedApplication::close_error_count()
{
    return g_close_errors.load();
}

void GuardedApplication::reset_close_errors()
{
    g_close_errors = 0;
}

void GuardedApplication::set_reporter(Reporter r)
{
    reporter() = std::move(r);
}

void GuardedApplication::report(const QString &title, const QString &text)
{
    // A set reporter fully replaces the message box.
    if (reporter()) {
        reporter()(title, text);
        return;
    }
    QMessageBox::critical(nullptr, title, text);
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        // During shutdown no "오류" box is shown. The event is dropped with false, and only
        // close-error handling runs.
        if (shutting_down()) {
            if (!is_harmless_teardown_error(e))
                report_close_error(QString::fromUtf8(e.what()));
            return false;
        }
        const QString text = QString::fromUtf8(e.what());
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        log_error(u"처리되지 않은 오류: "_s + text);
        report(u"오류"_s, text);
    } catch (...) {
        if (shutting_down()) {
            report_close_error(u"알 수 없는 오류가 발생했습니다."_s);
            return false;
        }
        log_error(u"처리되지 않은 오류 (알 수 없는 예외)"_s);
        report(u"오류"_s, u"알 수 없는 오류가 발생했습니다."_s);
    }
    // Reached only after an error was reported; the event is treated as not handled.
    return false;
}

} // namespace brevanta
