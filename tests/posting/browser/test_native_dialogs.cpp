// Which native windows count as the browser's file dialogs, and, on Windows, closing them
// in a browser started by a driver (fake_chromedriver's stand-in shows a real dialog).
#include "posting/browser/platform/native_dialogs.h"
#include "posting/webdriver/chromedriver.h"
#include "support/processes.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <string>

using namespace brevanta::platform;
using namespace brevanta::testing;

class TestNativeDialogs final : public QObject {
    Q_OBJECT
private slots:
    void match_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("match");
        QTest::addRow("korean open") << QStringLiteral("#32770") << QStringLiteral(u"열기") << true;
        QTest::addRow("english open") << QStringLiteral("#32770") << QStringLiteral("Open") << true;
        QTest::addRow("file upload") << QStringLiteral("#32770") << QStringLiteral(u"파일 업로드") << true;
        QTest::addRow("choose file") << QStringLiteral("#32770") << QStringLiteral("Choose File to Upload") << true;
        QTest::addRow("other dialog") << QStringLiteral("#32770") << QStringLiteral(u"다른 이름으로 저장") << false;
        QTest::addRow("not a dialog class") << QStringLiteral("Chrome_WidgetWin_1") << QStringLiteral("Open") << false;
    }
    void match()
    {
        QFETCH(QString, cls);
        QFETCH(QString, title);
        QTEST(is_native_file_dialog(cls.toStdWString(), title.toStdWString()), "match");
    }

    void tree_holds_only_descendants()
    {
        // 10 = chromedriver; 11, 12 Chrome; 13 a renderer of 12; 20 another program; 30 its child.
        const std::vector<ProcessLink> table{{11, 10}, {12, 10}, {13, 12}, {20, 1}, {30, 20}, {10, 5}, {40, 40}};
        auto tree = process_tree(10, table);
        std::sort(tree.begin(), tree.end());
        QCOMPARE(tree, (std::vector<std::uint32_t>{10, 11, 12, 13}));
        QCOMPARE(process_tree(40, table), std::vector<std::uint32_t>{40});
    }

    void nothing_closed_without_a_browser()
    {
        QCOMPARE(close_native_file_dialogs(0), 0);
    }

    void browser_dialog_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("closed");
        QTest::addRow("file chooser") << QStringLiteral(u"열기") << true;
        QTest::addRow("other dialog stays") << QStringLiteral(u"다른 이름으로 저장") << false;
    }
    void browser_dialog()
    {
#ifndef Q_OS_WIN
        QSKIP("native dialogs are closed on Windows only");
#else
        QFETCH(QString, title);
        QFETCH(bool, closed);
        QTemporaryDir dir;
        const QString pid_file = dir.filePath(QStringLiteral("browser.pid"));
        qputenv("FAKE_DRIVER_BROWSER_PID_FILE", pid_file.toUtf8());
        qputenv("FAKE_DRIVER_BROWSER_DIALOG", title.toUtf8());
        brevanta::ChromeDriverProcess driver;
        driver.start(QStringLiteral(FAKE_CHROMEDRIVER_PATH), 60.0);
        qunsetenv("FAKE_DRIVER_BROWSER_DIALOG");
        QTRY_VERIFY_WITH_TIMEOUT(pid_from_file(pid_file) > 0, 30000);
        const qint64 browser = pid_from_file(pid_file);
        const auto *wtitle = reinterpret_cast<const wchar_t *>(title.utf16());
        QTRY_VERIFY_WITH_TIMEOUT(FindWindowW(L"#32770", wtitle) != nullptr, 30000);
        const auto root = static_cast<std::uint32_t>(driver.pid());
        if (closed) {
            QVERIFY(close_native_file_dialogs(root) >= 1);
            QTRY_VERIFY_WITH_TIMEOUT(!process_alive(browser), 15000);
        } else {
            QCOMPARE(close_native_file_dialogs(root), 0);
            QTest::qWait(500);
            QVERIFY(process_alive(browser));
        }
        driver.stop();
        end_process(browser);
#endif
    }
};

QTEST_GUILESS_MAIN(TestNativeDialogs)
#include "test_native_dialogs.moc"
