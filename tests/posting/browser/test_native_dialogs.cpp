// Which native windows count as the browser's file dialogs.
#include "posting/browser/platform/native_dialogs.h"

#include <QtTest>

#include <algorithm>
#include <string>

using namespace brevanta::platform;

// Tests the Windows file-dialog matcher, the process tree builder, and the closer when there is no
// browser.
class TestNativeDialogs final : public QObject {
    Q_OBJECT
private slots:
    // #32770 is the standard Win32 dialog class. Open and upload titles in Korean or English
    // match. A Save As dialog (다른 이름으로 저장) does not match, and neither does a browser window
    // titled Open.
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

    // Each link is {process, parent}. The tree of 10 takes its children and 13 through 12, but not
    // its own parent 5 or the separate 20 and 30. Sorting makes the check independent of order. 40
    // is its own parent and still gives only itself.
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
        // With process id 0 nothing is searched, so the count of closed dialogs is zero.
        QCOMPARE(close_native_file_dialogs(0), 0);
    }
};

QTEST_GUILESS_MAIN(TestNativeDialogs)
#include "test_native_dialogs.moc"
