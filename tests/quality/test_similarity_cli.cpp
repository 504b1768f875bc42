// brevanta-cli similarity: one pair, a JSON-lines file of pairs, and bad input.

#include "quality/similarity.h"

#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Run {
    int code = -1;
    QString out, err;
};

// Starts the CLI with the similarity subcommand ahead of the given arguments, writes input to its
// standard input and waits up to 30 seconds; the path comes from the BREVANTA_CLI_PATH macro.
Run run_cli(const QStringList &args, const QByteArray &input = QByteArray())
{
    QProcess p;
    p.start(QStringLiteral(BREVANTA_CLI_PATH), QStringList{u"similarity"_s} + args);
    p.write(input);
    // Closing the write channel gives the child end of file, which "--pairs -" needs to finish
    // reading standard input; without it such runs would only end at the timeout.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    // Both streams are decoded as UTF-8, so Korean error text can be compared with QString
    // literals.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// Every test runs the built CLI as a child process; dir_ holds the pair files written by the tests
// and is also the user data folder for each run.
class TestSimilarityCli final : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Set in this process before any run, so each QProcess child inherits it and no run
        // touches the real user data folder.
        qputenv("BREVANTA_USER_DATA_DIR", dir_.path().toUtf8());
    }

    void one_pair()
    {
        // Two positional texts form one pair; the output is exactly one ratio with six decimals
        // and a line break.
        const Run r = run_cli({u"수원 에어컨가스충전"_s, u"오산 에어컨가스충전"_s});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, u"0.777778\n"_s);
    }

    void pairs_file()
    {
        const QString path = dir_.filePath(u"pairs.jsonl"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Four lines: a blank line, which gives no output, a CRLF ending, and a last line with no
        // final break, which must still be read; three ratios are expected.
        f.write(u"[\"abcd\", \"bcda\"]\n\n[\"에어컨가스충전\", \"가스충전\"]\r\n[\"!!\", \"x\"]"_s.toUtf8());
        f.close();
        const Run r = run_cli({u"--pairs"_s, path});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, u"0.750000\n0.727273\n0.000000\n"_s);
        // Standard input works the same way.
        QCOMPARE(run_cli({u"--pairs"_s, u"-"_s}, "[\"ABC\", \"abc\"]\n").out, u"1.000000\n"_s);
    }

    // Lines the fast reader takes and lines it leaves to the full JSON parser give the same
    // ratios and the same errors.
    void pair_lines_data()
    {
        // out is the exact standard output, empty when the line is rejected; err_part is a piece
        // the standard error must contain, and an empty err_part marks a line that must succeed.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err_part");
        QTest::addRow("escapes") << QByteArray("[\"\\uAC00\\uB098 \\\"X\\\"\\\\\\/\\b\\f\\n\\r\\t\", \"가나x\"]") << u"1.000000\n"_s
                                 << QString();
        // A surrogate pair escape decodes to one character and does not change the ratio against
        // "ab".
        QTest::addRow("surrogate pair escape") << QByteArray("[\"\\ud83d\\ude00ab\", \"ab\"]") << u"1.000000\n"_s
                                               << QString();
        QTest::addRow("blanks around tokens") << QByteArray(" [ \"ab\" ,\t\"ab\" ] \r") << u"1.000000\n"_s << QString();
        // A leading UTF-8 byte order mark is skipped, not read as part of the line.
        QTest::addRow("byte order mark") << QByteArray("\xEF\xBB\xBF[\"ab\",\"ab\"]") << u"1.000000\n"_s << QString();
        QTest::addRow("Kelvin sign, accents, emoji")
            << QByteArray("[\"\xE2\x84\xAA caf\xC3\xA9\xF0\x9F\x98\x80\", \"kcaf\"]") << u"1.000000\n"_s << QString();
        QTest::addRow("Korean against Latin") << u"[\"에어컨 AB\", \"ab\"]"_s.toUtf8() << u"0.571429\n"_s << QString();
        // From here on, each row is rejected with the same line-1 JSON error, whichever reader
        // meets the fault first.
        QTest::addRow("lone surrogate escape") << QByteArray("[\"\\ud800\", \"a\"]") << QString()
                                               << u"1번째 줄을 읽을 수 없습니다: JSON"_s;
        QTest::addRow("bad UTF-8") << QByteArray("[\"\xFF\", \"a\"]") << QString()
                                   << u"1번째 줄을 읽을 수 없습니다: JSON"_s;
        QTest::addRow("overlong UTF-8") << QByteArray("[\"\xC0\xAF\", \"a\"]") << QString()
                                        << u"1번째 줄을 읽을 수 없습니다: JSON"_s;
        QTest::addRow("overlong three-byte UTF-8") << QByteArray("[\"\xE0\x80\xAF\", \"a\"]") << QString()
                                                  << u"1번째 줄을 읽을 수 없습니다: JSON"_s;
        QTest::addRow("three-byte UTF-8 cut short") << QByteArray("[\"a\xEA\xB0") << QString()
                                                   << u"1번째 줄을 읽을 수 없습니다: JSON"_s;
        QTest::addRow("UTF-8 surrogate") << QByteArray("[\"\xED\xA0\x80\", \"a\"]") << QString()
                                         << u"1번째 줄을 읽을 수 없습니다: JSON"_s;
        // JSON forbids raw control characters inside strings, so a literal tab is an error even
        // though escaped \t is accepted.
        QTest::addRow("raw tab in a text") << QByteArray("[\"a\tb\", \"ab\"]") << QString()
                                           << u"1번째 줄을 읽을 수 없습니다: JSON"_s;
        QTest::addRow("unknown escape") << QByteArray("[\"\\q\", \"a\"]") << QString()
                                        << u"1번째 줄을 읽을 수 없습니다: JSON"_s;
        QTest::addRow("text after the pair") << QByteArray("[\"a\", \"b\"] x") << QString()
                                             << u"1번째 줄을 읽을 수 없습니다: JSON"_s;
        // Valid JSON that is not an array of exactly two strings gets a different message from
        // malformed JSON.
        QTest::addRow("three texts") << QByteArray("[\"a\", \"b\", \"c\"]") << QString() << u"두 개의 문자열"_s;
        QTest::addRow("a number") << QByteArray("[\"a\", 1]") << QString() << u"두 개의 문자열"_s;
        QTest::addRow("unterminated text") << QByteArray("[\"a\", \"b") << QString()
                                           << u"1번째 줄을 읽을 수 없습니다: JSON"_s;
    }
    void pair_lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, out);
        QFETCH(QString, err_part);
        // A line break is added so each row is read as one complete line from standard input.
        const Run r = run_cli({u"--pairs"_s, u"-"_s}, line + "\n");
        QCOMPARE(r.out, out);
        // Exit code 0 is expected for an accepted line and 1 for a rejected one.
        QCOMPARE(r.code, err_part.isEmpty() ? 0 : 1);
        QVERIFY2(r.err.contains(err_part), qPrintable(r.err));
    }

    // A file (mapped) and standard input larger than one read block, without a final line
    // break: every line is read whole and numbered right, and every ratio is the one of the
    // library.
    void many_pairs()
    {
        QByteArray input;
        QString expected;
        QByteArrayList lines;
        QStringList ratios;
        // A fixed-seed linear congruential generator, taking the high bits of each step, builds
        // the same input on every run.
        quint32 x = 7;
        auto next = [&x] { return (x = x * 1103515245u + 12345u) >> 16; };
        for (int n = 0; n < 2500; ++n) {
            QString a, b;
            // Each text is made of Hangul syllables from the 90 code points starting at U+AC00,
            // three UTF-8 bytes each, so most lines are several hundred bytes long.
            for (int k = 0; k < 150 + int(next() % 300); ++k)
                a += QChar(char16_t(0xAC00 + next() % 90));
            for (int k = 0; k < 150 + int(next() % 300); ++k)
                b += QChar(char16_t(0xAC00 + next() % 90));
            // Lines are joined without a final break, so the last pair ends at end of input.
            if (n > 0)
                input += '\n';
            lines.append("[\"" + a.toUtf8() + "\", \"" + b.toUtf8() + "\"]");
            input += lines.last();
            // The expected ratio comes from the library in this process and is formatted with
            // "%.6f" as the CLI prints it, so both must agree to six decimals.
            ratios.append(QString::asprintf("%.6f\n", brevanta::_text_similarity(a, b)));
            expected += ratios.last();
        }
        // The input must be over 1 MiB so that lines cross read-block boundaries.
        QVERIFY(input.size() > (1 << 20));
        const QString path = dir_.filePath(u"many.jsonl"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A 2501st line that is not a pair makes the run fail after all 2500 ratios have been
        // printed.
        f.write(input + "\n[\"a\"]");
        f.close();
        const Run r = run_cli({u"--pairs"_s, path});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, expected);
        QVERIFY2(r.err.contains(u"2501번째 줄"_s), qPrintable(r.err));
        // Standard input is read in blocks, not mapped: the same lines across block ends.
        const Run piped = run_cli({u"--pairs"_s, u"-"_s}, input + "\n[\"a\"]");
        QCOMPARE(piped.code, 1);
        QCOMPARE(piped.out, expected);
        QVERIFY2(piped.err.contains(u"2501번째 줄"_s), qPrintable(piped.err));

        // A bad line early in a block (after a blank one): only the ratios before it, in order,
        // whatever was measured after it.
        QFile g(path);
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write(lines.mid(0, 1000).join('\n') + "\n\n[\"a\"]\n" + lines.mid(1000).join('\n'));
        g.close();
        const Run early = run_cli({u"--pairs"_s, path});
        QCOMPARE(early.code, 1);
        QCOMPARE(early.out, ratios.mid(0, 1000).join(QString()));
        QVERIFY2(early.err.contains(u"1002번째 줄"_s), qPrintable(early.err));
    }

    void bad_input_data()
    {
        // code is 1 for bad data or an unreadable file and 2 for a bad argument combination, as
        // the rows below show.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err_part");
        QTest::addRow("line not a pair") << QStringList{u"--pairs"_s, u"-"_s} << QByteArray("[\"a\", \"a\"]\n[\"a\"]\n")
                                         << 1 << u"1.000000\n"_s << u"2번째 줄을 읽을 수 없습니다"_s;
        QTest::addRow("malformed JSON") << QStringList{u"--pairs"_s, u"-"_s} << QByteArray("[\"a\",\n") << 1
                                        << QString() << u"1번째 줄을 읽을 수 없습니다"_s;
        QTest::addRow("missing file") << QStringList{u"--pairs"_s, u"/nonexistent/pairs.jsonl"_s} << QByteArray()
                                      << 1 << QString() << u"파일을 열 수 없습니다"_s;
        // A single positional text is an argument error: exit code 2 and no output.
        QTest::addRow("one text only") << QStringList{u"가"_s} << QByteArray() << 2 << QString()
                                       << u"비교할 글 두 개"_s;
        // "--pairs" together with positional texts is rejected as an argument error.
        QTest::addRow("both forms") << QStringList{u"--pairs"_s, u"-"_s, u"가"_s} << QByteArray() << 2 << QString()
                                    << u"함께 쓸 수 없습니다"_s;
    }
    void bad_input()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err_part);
        const Run r = run_cli(args, input);
        QCOMPARE(r.code, code);
        QCOMPARE(r.out, out);
        QVERIFY2(r.err.contains(err_part), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestSimilarityCli)
#include "test_similarity_cli.moc"
