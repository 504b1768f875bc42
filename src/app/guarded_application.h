#pragma once
// QApplication with the callback error guard: an exception escaping any slot, timer or
// event handler shows the "오류" box and the program keeps running.

#include <QApplication>

#include <exception>
#include <functional>

namespace brevanta {

class GuardedApplication final : public QApplication {
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // True while the main window is being torn down. Known harmless teardown errors are then
    // dropped; any other is a close error: logged, shown while a window is still open, and
    // counted so the program exits with a non-zero code.
    static void set_shutting_down(bool on);
    static bool shutting_down();

    using HarmlessTest = std::function<bool(const std::exception &)>;
    static void set_harmless_teardown_test(HarmlessTest t);
    static bool is_harmless_teardown_error(const std::exception &e);
    static void report_close_error(const QString &text);
    static int close_error_count();
    static void reset_close_errors();

    // How the guard reports an error (the default shows a QMessageBox); tests replace it.
    using Reporter = std::function<void(const QString &title, const QString &text)>;
    static void set_reporter(Reporter r);
    static void report(const QString &title, const QString &text);
};

} // namespace brevanta
