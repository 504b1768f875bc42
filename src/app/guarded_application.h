#pragma once
// QApplication with the callback error guard: an exception escaping any slot, timer or
// event handler shows the "오류" box and the program keeps running.

#include <QApplication>

#include <functional>

namespace brevanta {

class GuardedApplication final : public QApplication {
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // True while the main window is being torn down: errors then are leftovers and dropped.
    static void set_shutting_down(bool on);
    static bool shutting_down();

    // How the guard reports an error (the default shows a QMessageBox); tests replace it.
    using Reporter = std::function<void(const QString &title, const QString &text)>;
    static void set_reporter(Reporter r);
    static void report(const QString &title, const QString &text);
};

} // namespace brevanta
