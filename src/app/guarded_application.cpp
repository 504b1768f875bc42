#include "app/guarded_application.h"

#include "common/log.h"

#include <QMessageBox>

#include <atomic>
#include <cstdio>
#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {
std::atomic<bool> g_shutting_down{false};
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

void GuardedApplication::set_reporter(Reporter r)
{
    reporter() = std::move(r);
}

void GuardedApplication::report(const QString &title, const QString &text)
{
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
        if (shutting_down())
            return false;
        const QString text = QString::fromUtf8(e.what());
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        log_error(u"처리되지 않은 오류: "_s + text);
        report(u"오류"_s, text);
    } catch (...) {
        if (shutting_down())
            return false;
        log_error(u"처리되지 않은 오류 (알 수 없는 예외)"_s);
        report(u"오류"_s, u"알 수 없는 오류가 발생했습니다."_s);
    }
    return false;
}

} // namespace brevanta
