// The "등록 기록" window on a ledger file: newest first, a damaged line skipped and counted,
// the outcome and date filters, double-click opening only web addresses, CSV export.
#include "ui/fake_dialogs.h"
#include "ui/ledger/window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace brevanta;
using namespace brevanta::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each entry shares the same platform, target, account and region. Only FAILED entries get a
// reason, and the window shows that reason in place of an address.
LedgerEntry entry(const QString &when, QStringView outcome, const QString &title, const QString &url = {})
{
    LedgerEntry e;
    e.time = QDateTime::fromString(when, Qt::ISODate);
    e.platform = ledger_platform::NAVER_CAFE.toString();
    e.target = u"https://cafe.example/board"_s;
    e.account = u"naverA"_s;
    e.region = u"경기도 수원시"_s;
    e.title = title;
    e.outcome = outcome.toString();
    e.article_url = url;
    if (outcome == ledger_outcome::FAILED)
        e.reason = u"등록 확인 실패: 등록 뒤 오류 페이지가 나왔습니다."_s;
    return e;
}

QStringList titles(const LedgerWindow &w)
{
    QStringList out;
    // Column 5 holds the title. The list follows row order as displayed, so it reflects the sort
    // and the filters.
    for (int r = 0; r < w.table()->rowCount(); ++r)
        out << w.table()->item(r, 5)->text();
    return out;
}

} // namespace

class TestLedgerWindow final : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString path_;

private slots:
    // This runs once, before every test, and all tests share the resulting file. The dates
    // increase from line to line, so newest first is the reverse of file order.
    void initTestCase()
    {
        path_ = dir_.filePath(u"ledger.jsonl"_s);
        QVERIFY(append_ledger_entry(path_, entry(u"2026-05-01T09:00:00"_s, ledger_outcome::PUBLISHED,
                                                 u"첫 글"_s, u"https://cafe.example/articles/1"_s)));
        QFile f(path_);
        QVERIFY(f.open(QIODevice::Append));
        // Raw bytes that are not JSON go between the first and second entries. The window must
        // skip this line, count it, and still read the entries after it.
        f.write("{broken\n");
        f.close();
        QVERIFY(append_ledger_entry(path_,
                                    entry(u"2026-05-02T09:00:00"_s, ledger_outcome::FAILED, u"실패 글"_s)));
        QVERIFY(append_ledger_entry(path_,
                                    entry(u"2026-05-03T09:00:00"_s, ledger_outcome::DRY_RUN, u"연습 글"_s)));
        QVERIFY(append_ledger_entry(path_, entry(u"2026-05-04T09:00:00"_s, ledger_outcome::PUBLISHED,
                                                 u"넷째 글"_s, u"file:///etc/passwd"_s)));
    }

    void newest_first_with_the_damage_counted()
    {
        LedgerWindow w(path_);
        QCOMPARE(titles(w), (QStringList{u"넷째 글"_s, u"연습 글"_s, u"실패 글"_s, u"첫 글"_s}));
        // Row 2 is the failed post. Column 7 shows its reason here, but shows the address for the
        // published post in row 3.
        QCOMPARE(w.table()->item(2, 1)->text(), u"실패"_s);
        QCOMPARE(w.table()->item(2, 7)->text(), u"등록 확인 실패: 등록 뒤 오류 페이지가 나왔습니다."_s);
        QCOMPARE(w.table()->item(3, 7)->text(), u"https://cafe.example/articles/1"_s);
        QVERIFY2(w.summary()->text().contains(u"손상된 줄 1개"_s), qPrintable(w.summary()->text()));
    }

    void filters_data()
    {
        QTest::addColumn<int>("outcome_index");
        QTest::addColumn<bool>("period");
        QTest::addColumn<QDate>("since");
        QTest::addColumn<QDate>("until");
        QTest::addColumn<QStringList>("expected");
        // The rows expect outcome index 0 for all, 1 for published, 2 for failed and 3 for dry
        // run.
        QTest::addRow("published") << 1 << false << QDate() << QDate()
                                   << QStringList{u"넷째 글"_s, u"첫 글"_s};
        QTest::addRow("failed") << 2 << false << QDate() << QDate() << QStringList{u"실패 글"_s};
        QTest::addRow("dry run") << 3 << false << QDate() << QDate() << QStringList{u"연습 글"_s};
        // The 5/2 and 5/3 posts both appear, so both ends of the period are inclusive.
        QTest::addRow("two days") << 0 << true << QDate(2026, 5, 2) << QDate(2026, 5, 3)
                                  << QStringList{u"연습 글"_s, u"실패 글"_s};
        QTest::addRow("published in a period")
            << 1 << true << QDate(2026, 5, 2) << QDate(2026, 5, 9) << QStringList{u"넷째 글"_s};
    }
    void filters()
    {
        QFETCH(int, outcome_index);
        QFETCH(bool, period);
        QFETCH(QDate, since);
        QFETCH(QDate, until);
        LedgerWindow w(path_);
        w.outcome_box()->setCurrentIndex(outcome_index);
        if (period) {
            w.since_edit()->setDate(since);
            w.until_edit()->setDate(until);
            // The dates are set before the period box is checked; the check is what turns the date
            // filter on.
            w.period_box()->setChecked(true);
        }
        QTEST(titles(w), "expected");
    }

    void double_click_opens_web_addresses_only()
    {
        FakeDialogs dialogs;
        LedgerWindow w(path_);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A single click first selects the row, then the double-click lands on the same cell.
        auto double_click_row = [&](int row) {
            const QRect r = w.table()->visualItemRect(w.table()->item(row, 0));
            QTest::mouseClick(w.table()->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(w.table()->viewport(), Qt::LeftButton, {}, r.center());
        };
        double_click_row(3);
        QCOMPARE(dialogs.urls, QStringList{u"https://cafe.example/articles/1"_s});
        double_click_row(0); // file: address from a page: refused
        double_click_row(2); // failed post: no address
        QCOMPARE(dialogs.urls.size(), 1);
        // One box for each refused row, the file: address and the failed post. Neither reached
        // open_url.
        QCOMPARE(dialogs.boxes.size(), 2);
        QCOMPARE(dialogs.boxes.first().text, u"이 기록에는 열 수 있는 글 주소가 없습니다."_s);
    }

    void csv_export_of_what_is_shown()
    {
        FakeDialogs dialogs;
        dialogs.next_path = dir_.filePath(u"out.csv"_s);
        LedgerWindow w(path_);
        w.outcome_box()->setCurrentIndex(1);
        // The export writes only the rows that are visible, here the two published posts.
        w.export_csv();
        QCOMPARE(dialogs.asked, QStringList{u"CSV 내보내기"_s});
        QFile f(dialogs.next_path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The file must start with the UTF-8 byte order mark, and rows are split on CRLF.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList rows = QString::fromUtf8(bytes.mid(3)).split(u"\r\n"_s, Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 3); // header + two published posts
        QVERIFY(rows.at(1).contains(u"넷째 글"_s));
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes.first().kind, u"info"_s);

        dialogs.boxes.clear();
        dialogs.next_path.clear(); // cancelled
        w.export_csv();
        // With an empty next_path nothing is written and no box is shown.
        QVERIFY(dialogs.boxes.isEmpty());
    }
};

// QTEST_MAIN creates a full application object, which the window and the mouse events need.
QTEST_MAIN(TestLedgerWindow)
#include "test_ledger_window.moc"
