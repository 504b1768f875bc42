// brevanta-cli's two halves: the executable runs its own light commands and loads the
// commands module from its own folder for the rest, whatever the working folder or the
// name it was started under.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Run {
    int code = -1;
    QString out, err;
};

Run run(const QString &exe, const QStringList &args, const QString &work_dir)
{
    QProcess p;
    p.setWorkingDirectory(work_dir);
    p.start(exe, args);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

const QStringList KEYWORDS_ARGS{u"keywords"_s, u"--region"_s, u"수원시 권선동"_s, u"--job"_s, u"에어컨 가스충전"_s};

} // namespace

class TestCliLauncher final : public QObject {
    Q_OBJECT
private slots:
    void both_halves_from_another_folder()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString exe = QStringLiteral(BREVANTA_CLI_PATH);
        const Run light = run(exe, {u"similarity"_s, u"가나다라"_s, u"가나다마"_s}, work.path());
        QCOMPARE(light.code, 0);
        QCOMPARE(light.out, u"0.750000\n"_s);
        const Run module = run(exe, KEYWORDS_ARGS, work.path());
        QCOMPARE(module.code, 0);
        QVERIFY2(module.out.startsWith(u"[키워드]\n수원시 권선동, "_s), qPrintable(module.out + module.err));
        // The usage lists the commands of both halves.
        const Run help = run(exe, {u"--help"_s}, work.path());
        QCOMPARE(help.code, 0);
        for (const QString &name : {u"similarity"_s, u"keywords"_s, u"post"_s, u"ledger"_s})
            QVERIFY2(help.out.contains(u"  "_s + name + u" "_s), qPrintable(name));
    }

    void module_missing()
    {
        // An executable copied away from its module still runs its own commands and says
        // plainly why the others cannot run.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString copy = dir.filePath(QFileInfo(QStringLiteral(BREVANTA_CLI_PATH)).fileName());
        QVERIFY(QFile::copy(QStringLiteral(BREVANTA_CLI_PATH), copy));
        const Run light = run(copy, {u"similarity"_s, u"ABC"_s, u"abc"_s}, dir.path());
        QCOMPARE(light.code, 0);
        QCOMPARE(light.out, u"1.000000\n"_s);
        const Run module = run(copy, KEYWORDS_ARGS, dir.path());
        QCOMPARE(module.code, 1);
        QVERIFY(module.out.isEmpty());
        QVERIFY2(module.err.contains(u"명령 모듈을 불러올 수 없습니다"_s), qPrintable(module.err));
    }

#ifndef Q_OS_WIN
    void started_through_a_link()
    {
        // A link in another folder (a PATH entry, say) still finds the module beside the
        // real executable.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString link = dir.filePath(u"brevanta-cli"_s);
        QVERIFY(QFile::link(QStringLiteral(BREVANTA_CLI_PATH), link));
        const Run module = run(link, KEYWORDS_ARGS, dir.path());
        QCOMPARE(module.code, 0);
        QVERIFY2(module.out.startsWith(u"[키워드]\n"_s), qPrintable(module.err));
    }
#endif
};

QTEST_GUILESS_MAIN(TestCliLauncher)
#include "test_cli_launcher.moc"
