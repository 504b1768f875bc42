// The callback error guard: an exception escaping a slot, timer or event handler shows the
// "오류" box with its text and the program keeps running; while the window is being torn
// down such errors are dropped.

#include "app/guarded_application.h"
#include "common/errors.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

class TestGuardedApplication final : public QObject {
    Q_OBJECT

    QList<QPair<QString, QString>> reports_;

private slots:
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
        QTimer::singleShot(0, this, [] { throw UserError(u"설정 파일을 읽지 못했습니다."_s); });
        QTimer::singleShot(20, this, [&later_ran] { later_ran = true; });
        QTRY_VERIFY(later_ran);
        QCOMPARE(reports_.size(), 1);
        QCOMPARE(reports_.first().first, u"오류"_s);
        QCOMPARE(reports_.first().second, u"설정 파일을 읽지 못했습니다."_s);
    }

    void button_error_is_shown()
    {
        QPushButton b;
        connect(&b, &QPushButton::clicked, this, [] { throw std::runtime_error("boom"); });
        b.show();
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(reports_.size(), 1);
        QCOMPARE(reports_.first().second, u"boom"_s);
        QTest::mouseClick(&b, Qt::LeftButton); // still alive, still guarded
        QCOMPARE(reports_.size(), 2);
    }

    void errors_while_shutting_down_are_dropped()
    {
        GuardedApplication::set_shutting_down(true);
        bool later_ran = false;
        QTimer::singleShot(0, this, [] { throw std::runtime_error("leftover"); });
        QTimer::singleShot(20, this, [&later_ran] { later_ran = true; });
        QTRY_VERIFY(later_ran);
        QVERIFY(reports_.isEmpty());
        GuardedApplication::set_shutting_down(false);
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    GuardedApplication app(argc, argv);
    TestGuardedApplication tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "test_guarded_application.moc"
