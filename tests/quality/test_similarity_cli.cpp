// brevanta-cli similarity: one pair, a JSON-lines file of pairs, and bad input.

#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Run {
    int code = -1;
    QString out, err;
};

Run run_cli(const QStringList &args, const QByteArray &input = QByteArray())
{
    QProcess p;
    p.start(QStringLiteral(BREVANTA_CLI_PATH), QStringList{u"similarity"_s} + args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TestSimilarityCli final : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        qputenv("BREVANTA_USER_DATA_DIR", dir_.path().toUtf8());
    }

    void one_pair()
    {
        const Run r = run_cli({u"수원 에어컨가스충전"_s, u"오산 에어컨가스충전"_s});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, u"0.777778\n"_s);
    }

    void pairs_file()
    {
        const QString path = dir_.filePath(u"pairs.jsonl"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(u"[\"abcd\", \"bcda\"]\n\n[\"에어컨가스충전\", \"가스충전\"]\r\n[\"!!\", \"x\"]"_s.toUtf8());
        f.close();
        const Run r = run_cli({u"--pairs"_s, path});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, u"0.750000\n0.727273\n0.000000\n"_s);
        // Standard input works the same way.
        QCOMPARE(run_cli({u"--pairs"_s, u"-"_s}, "[\"ABC\", \"abc\"]\n").out, u"1.000000\n"_s);
    }

    void bad_input_data()
    {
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
        QTest::addRow("one text only") << QStringList{u"가"_s} << QByteArray() << 2 << QString()
                                       << u"비교할 글 두 개"_s;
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
