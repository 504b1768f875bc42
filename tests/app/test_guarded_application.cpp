// The callback error guard: an exception escaping a slot, timer or event handler shows the
// "오류" box with its text and the program keeps running; while the window is being torn
// down only known harmless leftovers are dropped.

#include "app/guarded_application.h"
#include "common/errors.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

// Each test reads the (title, text) pairs that the installed reporter records in reports_, instead
// of looking for a box on screen.
class TestGuardedApplication final : public QObject {
    Q_OBJECT

    QList<QPair<QString, QString>> reports_;

private slots:
    // QTest runs init before every test function, so each one starts with no reports, with the
    // shutdown flag off and with the recording reporter installed; without this, a shutdown row
    // could leave the guard in its teardown mode for the next test.
    void init()
    {
        reports_.clear();
        GuardedApplication::set_shutting_down(false);
        GuardedApplication::set_reporter(
            [this](const QString &title, const QString &text) { reports_.append({title, text}); });
    }

    void timer_error_is_shown_and_loop_goes_on()
    {
        bool later_ran = false;
        // The throwing timer fires first; the 20 ms timer can only run if the event loop survived
        // that exception, so later_ran set to true shows the loop went on.
        QTimer::singleShot(0, this, [] { throw UserError(u"설정 파일을 읽지 못했습니다."_s); });
        QTimer::singleShot(20, this, [&later_ran] { later_ran = true; });
        // QTRY_VERIFY keeps processing events until the flag turns true or its timeout passes,
        // which gives both timers time to fire.
        QTRY_VERIFY(later_ran);
        QCOMPARE(reports_.size(), 1);
        QCOMPARE(reports_.first().first, u"오류"_s);
        QCOMPARE(reports_.first().second, u"설정 파일을 읽지 못했습니다."_s);
    }

    void button_error_is_shown()
    {
        QPushButton b;
        // A plain std::runtime_error is expected to be reported too, with its what() text as the
        // box text.
        connect(&b, &QPushButton::clicked, this, [] { throw std::runtime_error("boom"); });
        b.show();
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(reports_.size(), 1);
        QCOMPARE(reports_.first().second, u"boom"_s);
        QTest::mouseClick(&b, Qt::LeftButton); // still alive, still guarded
        QCOMPARE(reports_.size(), 2);
    }

    // While closing, the known harmless leftovers are dropped; any other error is counted
    // (the program then exits non-zero) and shown while a window is still open.
    void errors_while_shutting_down_data()
    {
        QTest::addColumn<bool>("harmless");
        QTest::addColumn<bool>("window_open");
        QTest::addRow("harmless leftover") << true << true;
        QTest::addRow("real error, window open") << false << true;
        QTest::addRow("real error, window gone") << false << false;
    }
    void errors_while_shutting_down()
    {
        QFETCH(bool, harmless);
        QFETCH(bool, window_open);
        // The type is local, so the predicate below matches only what this test throws and no
        // other std::runtime_error.
        struct Leftover final : std::runtime_error {
            Leftover() : std::runtime_error("job aborted") {}
        };
        // The predicate decides which exceptions count as harmless during teardown; dynamic_cast
        // returns non-null only for a Leftover.
        GuardedApplication::set_harmless_teardown_test(
            [](const std::exception &e) { return dynamic_cast<const Leftover *>(&e) != nullptr; });
        // The close-error count is cleared before each row so the count checked below covers only
        // that row's throw.
        GuardedApplication::reset_close_errors();
        QPushButton window(u"창"_s);
        if (window_open)
            window.show();
        // The flag is set before the timers are queued, so the exception arrives while the guard
        // is in its teardown mode.
        GuardedApplication::set_shutting_down(true);
        bool later_ran = false;
        QTimer::singleShot(0, this, [harmless] {
            if (harmless)
                throw Leftover();
            throw std::runtime_error("cannot write the history file");
        });
        QTimer::singleShot(20, this, [&later_ran] { later_ran = true; });
        QTRY_VERIFY(later_ran);
        // Both settings are restored before the checks, because a failing check returns early and
        // init resets only the shutdown flag, not the harmless test.
        GuardedApplication::set_shutting_down(false);
        GuardedApplication::set_harmless_teardown_test({});
        QCOMPARE(GuardedApplication::close_error_count(), harmless ? 0 : 1);
        // Rows: a harmless leftover gives count 0 and no report; a real error with the window
        // shown gives count 1 and one box titled "종료 중 오류"; a real error with no window gives
        // count 1 and nothing shown.
        if (harmless || !window_open) {
            QVERIFY(reports_.isEmpty());
        } else {
            QCOMPARE(reports_.size(), 1);
            QCOMPARE(reports_.first().first, u"종료 중 오류"_s);
            QCOMPARE(reports_.first().second, u"cannot write the history file"_s);
        }
        GuardedApplication::reset_close_errors();
    }
};

int main(int argc, char **argv)
{
    // The offscreen platform has to be set before the application object is built, so widgets can
    // be shown and clicked without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tests rely on this GuardedApplication being the running application, because the timers
    // and clicks dispatch through it.
    GuardedApplication app(argc, argv);
    TestGuardedApplication tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "test_guarded_application.moc"
