// The post ledger file: appends that survive a damaged line and a reader at the same time,
// the record of a post built from its configuration (never a password), selection, CSV.
#include "common/cfg.h"
#include "posting/ledger/ledger.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds an entry with the fields the tests compare. The time is parsed as ISO 8601, so a string
// without an offset gives a local time.
LedgerEntry entry(const QString &when, const QString &outcome, const QString &title = u"제목"_s)
{
    LedgerEntry e;
    e.time = QDateTime::fromString(when, Qt::ISODate);
    e.platform = ledger_platform::NAVER_CAFE.toString();
    e.target = u"https://cafe.naver.com/ca-fe/cafes/1/menus/2/articles"_s;
    e.account = u"naverA"_s;
    e.region = u"경기도 수원시 권선동"_s;
    e.title = title;
    e.outcome = outcome;
    return e;
}

// The file's raw bytes, or empty when it cannot be opened.
QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes bytes straight to the end of the file, with no newline or escaping, to put the kind of
// damage a crash or an outside edit leaves into the ledger.
void append_raw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    f.write(bytes);
}

} // namespace

class TestLedger final : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString path() const { return dir_.filePath(u"ledger.jsonl"_s); }

private slots:
    // Every test starts with no ledger file.
    void init() { QFile::remove(path()); }

    void round_trip_keeps_every_field()
    {
        // The title holds a comma and quotes and the reason holds a newline; all must survive
        // being stored as one JSON line.
        LedgerEntry e =
            entry(u"2026-05-01T10:20:30+09:00"_s, u"published"_s, u"수원 에어컨, \"가스\" 충전"_s);
        e.article_url = u"https://cafe.naver.com/ca-fe/cafes/1/articles/9"_s;
        e.reason = u"줄\n바꿈"_s;
        QString err;
        QVERIFY2(append_ledger_entry(path(), e, {}, &err), qPrintable(err));
        const LedgerRead r = read_ledger(path());
        QCOMPARE(r.warnings, QStringList());
        QCOMPARE(r.entries.size(), 1);
        QCOMPARE(r.entries.first(), e);
        // The +09:00 offset itself is kept, not just the moment in time.
        QCOMPARE(r.entries.first().time.offsetFromUtc(), 9 * 3600);
        // One object per line.
        QCOMPARE(file_bytes(path()).count('\n'), 1);
    }

    void missing_file_is_an_empty_ledger()
    {
        // A missing file reads as no entries and no warnings.
        const LedgerRead r = read_ledger(dir_.filePath(u"none.jsonl"_s));
        QVERIFY(r.entries.isEmpty());
        QVERIFY(r.warnings.isEmpty());
    }

    void damaged_lines_cost_only_themselves_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::addRow("garbage") << QByteArray("this is not json\n");
        QTest::addRow("not an object") << QByteArray("[1,2,3]\n");
        QTest::addRow("no time") << QByteArray("{\"outcome\":\"published\"}\n");
        QTest::addRow("invalid utf-8") << QByteArray("{\"time\":\"\xff\xfe\",\"outcome\":\"failed\"}\n");
        // A crash in the middle of a line: the next append must start on a line of its own.
        QTest::addRow("cut short, no newline") << QByteArray("{\"time\":\"2026-05-01T1");
    }
    void damaged_lines_cost_only_themselves()
    {
        QFETCH(QByteArray, damage);
        QVERIFY(append_ledger_entry(path(), entry(u"2026-05-01T10:00:00+09:00"_s, u"published"_s)));
        append_raw(path(), damage);
        QVERIFY(append_ledger_entry(path(), entry(u"2026-05-02T10:00:00+09:00"_s, u"failed"_s)));
        const LedgerRead r = read_ledger(path());
        QCOMPARE(r.entries.size(), 2);
        QCOMPARE(r.entries[0].outcome, u"published"_s);
        QCOMPARE(r.entries[1].outcome, u"failed"_s);
        QCOMPARE(r.warnings.size(), 1);
        QVERIFY2(r.warnings.first().contains(u"2번째 줄"_s), qPrintable(r.warnings.first()));
    }

    void unfinished_last_line_is_skipped_quietly()
    {
        QVERIFY(append_ledger_entry(path(), entry(u"2026-05-01T10:00:00+09:00"_s, u"published"_s)));
        // A final line with no newline is treated as an append still in progress, so it is dropped
        // without a warning.
        append_raw(path(), "{\"time\":\"2026-05-0");
        const LedgerRead r = read_ledger(path());
        QCOMPARE(r.entries.size(), 1);
        QCOMPARE(r.warnings, QStringList());
    }

    // A reader (the window, the CLI) going through the file while the loop appends sees
    // whole lines only and never loses one that was already there.
    void concurrent_reader_sees_whole_lines()
    {
        // 300 appends whose titles are padded with 200 three-byte characters, so each line is long
        // and a read that lands mid-write would catch half a line.
        constexpr int N = 300;
        std::atomic<bool> done{false};
        std::atomic<int> bad{0};
        std::atomic<int> shrank{0};
        // The reader counts every read that has warnings and every read with fewer entries than
        // the read before; both counts must stay zero.
        std::thread reader([&] {
            qsizetype seen = 0;
            while (!done.load()) {
                const LedgerRead r = read_ledger(path());
                if (!r.warnings.isEmpty())
                    ++bad;
                if (r.entries.size() < seen)
                    ++shrank;
                seen = r.entries.size();
            }
        });
        for (int i = 0; i < N; ++i)
            QVERIFY(append_ledger_entry(path(), entry(u"2026-05-01T10:00:00+09:00"_s, u"published"_s,
                                                      u"제목 %1 "_s.arg(i) + QString(200, u'가'))));
        done = true;
        reader.join();
        QCOMPARE(bad.load(), 0);
        QCOMPARE(shrank.load(), 0);
        // After the reader stops, every one of the N appends is in the file.
        QCOMPARE(read_ledger(path()).entries.size(), N);
    }

    void post_record_from_configuration_data()
    {
        QTest::addColumn<bool>("naver");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("account");
        // With naver_blog_mode on, target is the given category, or naver_category_name when none
        // is given, and account is _naver_profile_name. With it off, target is board_url and
        // account is user_id.
        QTest::addRow("cafe, region board") << true << u"https://cafe/board/7"_s << u"naver_cafe"_s
                                            << u"https://cafe/board/7"_s << u"naverA"_s;
        QTest::addRow("cafe, default board")
            << true << QString() << u"naver_cafe"_s << u"https://cafe/default"_s << u"naverA"_s;
        QTest::addRow("xe board") << false << u"https://cafe/board/7"_s << u"xe"_s
                                  << u"http://xe.example/board"_s << u"tester"_s;
    }
    void post_record_from_configuration()
    {
        QFETCH(bool, naver);
        QFETCH(QString, category);
        Cfg c;
        c.set(u"naver_blog_mode"_s, naver);
        c.set(u"naver_category_name"_s, u"https://cafe/default"_s);
        c.set(u"_naver_profile_name"_s, u"naverA"_s);
        c.set(u"board_url"_s, u"http://xe.example/board"_s);
        c.set(u"user_id"_s, u"tester"_s);
        c.set(u"user_pw"_s, u"S3cret-pw!"_s);
        LedgerEntry e = ledger_entry_for_post(c, u"수원"_s, u"제목"_s, category);
        QTEST(e.platform, "platform");
        QTEST(e.target, "target");
        QTEST(e.account, "account");
        // A site that echoes the typed password into its error text: masked in the file.
        e.outcome = u"failed"_s;
        e.reason = u"로그인 실패: 비밀번호 S3cret-pw! 가 틀립니다"_s;
        // The third argument lists secrets to mask. The password must be absent from the file
        // bytes and must read back as asterisks.
        QVERIFY(append_ledger_entry(path(), e, {c.text(u"user_pw"_s)}));
        QVERIFY(!file_bytes(path()).contains("S3cret-pw!"));
        QVERIFY(read_ledger(path()).entries.first().reason.contains(u"********"_s));
    }

    void select_filters_and_orders_newest_first_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QDate>("since");
        QTest::addColumn<QDate>("until");
        QTest::addColumn<QStringList>("titles");
        // Times carry no offset. since and until compare by date and include both end days, and
        // results come newest first.
        QTest::addRow("all") << QString() << QDate() << QDate()
                             << QStringList{u"d"_s, u"c"_s, u"b"_s, u"a"_s};
        QTest::addRow("published") << u"published"_s << QDate() << QDate() << QStringList{u"d"_s, u"a"_s};
        QTest::addRow("since, inclusive")
            << QString() << QDate(2026, 5, 2) << QDate() << QStringList{u"d"_s, u"c"_s, u"b"_s};
        // b and c fall in the same second, and c is expected first, so among equal times the one
        // later in the input leads.
        QTest::addRow("one day") << QString() << QDate(2026, 5, 2) << QDate(2026, 5, 2)
                                 << QStringList{u"c"_s, u"b"_s};
        // The only failed entry is on May 2, before since, so nothing is left.
        QTest::addRow("failed since") << u"failed"_s << QDate(2026, 5, 3) << QDate() << QStringList();
    }
    void select_filters_and_orders_newest_first()
    {
        QFETCH(QString, outcome);
        QFETCH(QDate, since);
        QFETCH(QDate, until);
        // Out of order in the file, two lines of the same second.
        const QList<LedgerEntry> all{entry(u"2026-05-01T09:00:00"_s, u"published"_s, u"a"_s),
                                     entry(u"2026-05-02T09:00:00"_s, u"failed"_s, u"b"_s),
                                     entry(u"2026-05-03T09:00:00"_s, u"published"_s, u"d"_s),
                                     entry(u"2026-05-02T09:00:00"_s, u"dry-run"_s, u"c"_s)};
        QStringList titles;
        for (const LedgerEntry &e : ledger_select(all, {outcome, since, until}))
            titles << e.title;
        QTEST(titles, "titles");
    }

    void csv_opens_in_excel()
    {
        LedgerEntry e = entry(u"2026-05-01T10:20:30"_s, u"failed"_s, u"=HYPERLINK(\"x\")"_s);
        e.reason = u"등록 확인 실패: 오류, \"재시도\"\n다음 줄"_s;
        const QByteArray csv = ledger_csv({e});
        // A UTF-8 byte order mark, so Excel reads the Korean text correctly.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(csv.mid(3));
        // Rows end in CRLF, while a newline inside a quoted field stays a bare LF, so splitting on
        // CRLF keeps that field inside its row.
        const QStringList rows = text.split(u"\r\n"_s);
        // Column headers: time, platform, target, account, region, title, outcome, reason, and
        // article address.
        QCOMPARE(rows.first(), u"시각,플랫폼,대상,계정,지역,제목,결과,사유,글 주소"_s);
        // The time is written with a space between date and time, and the platform by its display
        // name, Naver Cafe (네이버 카페).
        QVERIFY2(rows.at(1).startsWith(u"2026-05-01 10:20:30,네이버 카페,"_s), qPrintable(rows.at(1)));
        // A title that starts with = gets a leading apostrophe so a spreadsheet shows it as text,
        // and it is quoted with its inner quotes doubled.
        QVERIFY(text.contains(u"\"'=HYPERLINK(\"\"x\"\")\""_s));
        // The outcome is written as 실패 (failed), and a reason that holds a comma, quotes and a
        // newline stays one quoted field.
        QVERIFY(text.contains(u",실패,\"등록 확인 실패: 오류, \"\"재시도\"\"\n다음 줄\","_s));
    }
};

QTEST_GUILESS_MAIN(TestLedger)
#include "test_ledger.moc"
