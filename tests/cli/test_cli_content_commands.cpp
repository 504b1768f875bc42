// brevanta-cli keywords, titles and check-regions, run as a child process.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Result of one child run; code stays -1 and both outputs stay empty when the process does not
// finish in time.
struct Run {
    int code = -1;
    QString out, err;
};

// Starts the executable named by the compile-time BREVANTA_CLI_PATH, waits up to 60 seconds, and
// decodes standard output and standard error as UTF-8.
Run run_cli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(BREVANTA_CLI_PATH), args);
    // On a timeout the default Run comes back, so its code of -1 fails every exit-code comparison.
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The full set of content flags that titles is run with.
QStringList example_flags()
{
    return {u"--region"_s, u"경기도 수원시 권선동"_s, u"--job"_s, u"에어컨 가스충전"_s, u"--brand"_s, u"삼성"_s,
            u"--typ"_s, u"벽걸이 에어컨"_s, u"--envv"_s, u"아파트"_s, u"--symptom"_s, u"찬바람 약함"_s,
            u"--request"_s, u"가스충전 요청"_s, u"--work"_s, u"냉매 압력 점검"_s};
}

} // namespace

class TestCliContentCommands final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void keywords_data();
    void keywords();
    void titles();
    void check_regions_data();
    void check_regions();

private:
    // Scratch folder holding the fixture files for the whole class; check_regions passes paths
    // inside it.
    QTemporaryDir dir_;
};

void TestCliContentCommands::initTestCase()
{
    QVERIFY(dir_.isValid());
    const QList<QPair<QString, QByteArray>> files = {
        {u"sites.json"_s,
         uR"({"sites": {"카페A": {"regions": ["경기도 수원시 권선동", "경기도 오산시"], "board_url": "cafe.example/b",
                                   "user_pw": "secret-pw"}, "빈곳": {}}, "default_site": "카페A"})"_s.toUtf8()},
        {u"unknown.json"_s, "{\"a\": \"b\"}"},
        {u"broken.json"_s, "{\n  \"a\": [1,\n  ]\n}"},
        {u"bom.json"_s, "\xEF\xBB\xBF[\"x\"]"},
    };
    for (const auto &[name, bytes] : files) {
        QFile f(dir_.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
}

void TestCliContentCommands::keywords_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    // The keyword list gives the region alone, then for each given field the region-prefixed
    // phrase followed by the bare field; the hashtags strip spaces and put the bare field before
    // the region-prefixed tag, except the first two, where the job comes first.
    QTest::addRow("worked example")
        << QStringList{u"--region"_s, u"수원시 권선동"_s, u"--job"_s, u"에어컨 가스충전"_s, u"--typ"_s,
                       u"벽걸이 에어컨"_s, u"--brand"_s, u"삼성"_s, u"--envv"_s, u"아파트"_s}
        << u"[키워드]\n"
           "수원시 권선동, 수원시 권선동 에어컨 가스충전, 에어컨 가스충전, 수원시 권선동 벽걸이 에어컨, 벽걸이 에어컨, "
           "수원시 권선동 삼성, 삼성, 수원시 권선동 아파트, 아파트\n\n"
           "[해시태그]\n"
           "#수원시권선동 #에어컨가스충전 #수원시권선동에어컨가스충전 #벽걸이에어컨 #수원시권선동벽걸이에어컨 "
           "#삼성 #수원시권선동삼성 #아파트 #수원시권선동아파트\n"_s;
    // With no flags the command still exits 0 and prints both section headers, with their empty
    // lines kept.
    QTest::addRow("nothing given: fields stay empty") << QStringList{} << u"[키워드]\n\n\n[해시태그]\n\n"_s;
}

void TestCliContentCommands::keywords()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    const Run r = run_cli(QStringList{u"keywords"_s} + args);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, expected);
}

void TestCliContentCommands::titles()
{
    const QStringList base = QStringList{u"titles"_s, u"--title-style"_s, u"질문형"_s} + example_flags();
    const Run a = run_cli(base);
    QCOMPARE(a.code, 0);
    const QStringList lines = a.out.split(u'\n', Qt::SkipEmptyParts);
    // The number of non-empty lines must fall between 11 and 32, so a run that returns only a few
    // titles fails.
    QVERIFY(lines.size() > 10 && lines.size() <= 32);
    // The first title is compared verbatim, so any change to the first title's wording or the
    // region shortening shows up here.
    QCOMPARE(lines.first(), u"수원권선동에어컨가스충전 벽걸이에어컨 가스충전필요할까?"_s);
    // Two runs with the same salt must print identical titles, so output depends only on its
    // inputs.
    const Run salted1 = run_cli(base + QStringList{u"--salt"_s, u"s1"_s});
    const Run salted2 = run_cli(base + QStringList{u"--salt"_s, u"s1"_s});
    QCOMPARE(salted1.out, salted2.out);
    // An unknown option is a usage error: exit code 2, with the message on standard error.
    const Run bad = run_cli({u"titles"_s, u"--nope"_s});
    QCOMPARE(bad.code, 2);
    QVERIFY(bad.err.contains(u"알 수 없는 옵션"_s));
}

void TestCliContentCommands::check_regions_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("out_has");
    QTest::addColumn<QString>("err_has");
    QTest::addRow("site table") << u"sites.json"_s << 0
                                << QStringList{u"형식: 사이트 목록 (sites)"_s, u"사이트: 2개, 지역: 2개"_s,
                                               u"- 카페A: 지역 2개, 게시판 http://cafe.example/b"_s,
                                               u"- 빈곳: 지역 0개"_s, u"기본 사이트: 카페A"_s}
                                << QString();
    // A file of unknown shape still prints its detected format but exits 1.
    QTest::addRow("unrecognised shape") << u"unknown.json"_s << 1 << QStringList{u"형식: 알 수 없는 형식"_s}
                                        << u"지역을 읽지 못했습니다"_s;
    QTest::addRow("malformed JSON") << u"broken.json"_s << 1 << QStringList{} << u"(줄 3, 열 3)"_s;
    QTest::addRow("byte-order mark") << u"bom.json"_s << 1 << QStringList{} << u"BOM"_s;
    // missing.json is never written by initTestCase, so this row exercises the missing-file path.
    QTest::addRow("missing file") << u"missing.json"_s << 1 << QStringList{} << u"지역 파일이 없습니다"_s;
}

void TestCliContentCommands::check_regions()
{
    QFETCH(QString, file);
    QFETCH(int, code);
    QFETCH(QStringList, out_has);
    QFETCH(QString, err_has);
    const Run r = run_cli({u"check-regions"_s, dir_.filePath(file)});
    QCOMPARE(r.code, code);
    for (const QString &s : out_has)
        QVERIFY2(r.out.contains(s), qPrintable(r.out));
    if (!err_has.isEmpty())
        QVERIFY2(r.err.contains(err_has), qPrintable(r.err));
    // Every row checks that the password stored in sites.json appears in neither output stream.
    QVERIFY(!r.out.contains(u"secret-pw"_s) && !r.err.contains(u"secret-pw"_s));
}

QTEST_GUILESS_MAIN(TestCliContentCommands)
#include "test_cli_content_commands.moc"
