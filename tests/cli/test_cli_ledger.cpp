// brevanta-cli ledger, run as a child process on a ledger file in a scratch user data folder:
// newest first, the --since and --outcome filters, CSV with BOM, a damaged line only warned
// about, and bad flag values refused.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Standard output stays as raw bytes so the CSV test can check the byte-order mark before any
// decoding.
struct Run {
    int code = -1;
    QByteArray out;
    QString err;
};

} // namespace

class TestCliLedger final : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // BREVANTA_USER_DATA_DIR points the child at the scratch folder, so it reads the ledger
    // written in initTestCase; every call gets "ledger" as its first argument.
    Run run_cli(const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"BREVANTA_USER_DATA_DIR"_s, dir_.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(BREVANTA_CLI_PATH), QStringList{u"ledger"_s} + args);
        if (!p.waitForFinished(60000))
            return {};
        return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
    }

    // The title is the sixth tab-separated column (index 5); value() gives an empty string for a
    // line with fewer columns.
    static QStringList titles(const QByteArray &out)
    {
        QStringList t;
        for (const QString &line : QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts))
            t << line.split(u'\t').value(5);
        return t;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Four lines: published on 05-01, failed on 05-02, a line that is not JSON, and a dry run
        // on 05-03.
        QFile f(QDir(dir_.path()).filePath(u"zelvano_post_ledger.jsonl"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(
            uR"({"time":"2026-05-01T09:00:00+09:00","platform":"naver_cafe","target":"https://cafe.example/b","account":"naverA","region":"수원","title":"첫 글","outcome":"published","reason":"","article_url":"https://cafe.example/a/1"}
{"time":"2026-05-02T09:00:00+09:00","platform":"xe","target":"http://xe.example/board","account":"tester","region":"오산","title":"실패 글","outcome":"failed","reason":"로그인 실패: 확인하세요","article_url":""}
not json at all
{"time":"2026-05-03T09:00:00+09:00","platform":"naver_cafe","target":"https://cafe.example/b","account":"naverB","region":"수원","title":"연습 글","outcome":"dry-run","reason":"","article_url":""}
)"_s.toUtf8());
    }

    void lists_newest_first_and_filters_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("expected");
        // Newest first: the 05-03 dry run, the 05-02 failure, then the 05-01 post.
        QTest::addRow("all") << QStringList() << QStringList{u"연습 글"_s, u"실패 글"_s, u"첫 글"_s};
        // The --since date is inclusive: 2026-05-02 keeps the 05-02 and 05-03 entries.
        QTest::addRow("since") << QStringList{u"--since"_s, u"2026-05-02"_s}
                               << QStringList{u"연습 글"_s, u"실패 글"_s};
        QTest::addRow("failed") << QStringList{u"--outcome"_s, u"failed"_s} << QStringList{u"실패 글"_s};
        // The only dry run is on 05-03, before the --since date 05-04, so nothing is listed, yet
        // the exit code is still 0.
        QTest::addRow("dry run since")
            << QStringList{u"--outcome"_s, u"dry-run"_s, u"--since"_s, u"2026-05-04"_s} << QStringList();
    }
    void lists_newest_first_and_filters()
    {
        QFETCH(QStringList, args);
        const Run r = run_cli(args);
        QCOMPARE(r.code, 0);
        // QTEST compares the titles with the "expected" column of the current row.
        QTEST(titles(r.out), "expected");
        // The damaged line costs only itself, with a warning on standard error.
        QVERIFY2(r.err.contains(u"3번째 줄이 손상되어"_s), qPrintable(r.err));
    }

    void failed_lines_show_the_reason_published_the_address()
    {
        // The second line is the 05-02 failure: the time prints without its offset, the platform
        // key xe prints as a display name, and the line ends with the failure reason.
        const QStringList lines = QString::fromUtf8(run_cli({}).out).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[1].startsWith(u"2026-05-02 09:00:00\t실패\tXE 게시판\ttester\t오산\t실패 글\t"_s),
                 qPrintable(lines[1]));
        QVERIFY(lines[1].endsWith(u"\t로그인 실패: 확인하세요"_s));
        // The published entry from 05-01 comes last and ends with its article address.
        QVERIFY(lines[2].endsWith(u"\thttps://cafe.example/a/1"_s));
    }

    void csv_with_bom()
    {
        // Only the 05-01 entry is published, so the CSV must hold a header row and one data row.
        const Run r = run_cli({u"--csv"_s, u"--outcome"_s, u"published"_s});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.startsWith("\xEF\xBB\xBF"));
        // mid(3) drops the three byte-order-mark bytes before decoding; rows are separated by
        // CRLF.
        const QStringList rows = QString::fromUtf8(r.out.mid(3)).split(u"\r\n"_s, Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows[0].startsWith(u"시각,플랫폼,"_s));
        QVERIFY2(rows[1].startsWith(u"2026-05-01 09:00:00,네이버 카페,"_s), qPrintable(rows[1]));
    }

    void bad_values_are_refused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Slashes are refused: --since accepts only the dash-separated YYYY-MM-DD form.
        QTest::addRow("date") << QStringList{u"--since"_s, u"2026/05/01"_s} << u"--since 는 YYYY-MM-DD"_s;
        QTest::addRow("outcome") << QStringList{u"--outcome"_s, u"ok"_s}
                                 << u"--outcome 은 published, failed, dry-run"_s;
    }
    void bad_values_are_refused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Run r = run_cli(args);
        // Bad flag values exit with code 2, with the message on standard error and nothing on
        // standard output.
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliLedger)
#include "test_cli_ledger.moc"
