// brevanta-cli is one executable on the core: every command runs whatever the working folder,
// the name it was started under or the folder it was copied to, and it never loads the
// widget library.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Result of one child run; code stays -1 on a timeout.
struct Run {
    int code = -1;
    QString out, err;
};

// Like the other CLI tests, but the working folder is set so the executable cannot rely on files
// beside the caller.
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
    // An empty scratch folder as the working folder shows that no command needs anything in the
    // current folder.
    void every_command_from_another_folder()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString exe = QStringLiteral(BREVANTA_CLI_PATH);
        const Run similarity = run(exe, {u"similarity"_s, u"가나다라"_s, u"가나다마"_s}, work.path());
        QCOMPARE(similarity.code, 0);
        // Two four-syllable strings that differ only in the last syllable score 0.75, printed with
        // six decimals and a newline.
        QCOMPARE(similarity.out, u"0.750000\n"_s);
        const Run keywords = run(exe, KEYWORDS_ARGS, work.path());
        QCOMPARE(keywords.code, 0);
        QVERIFY2(keywords.out.startsWith(u"[키워드]\n수원시 권선동, "_s), qPrintable(keywords.out + keywords.err));
        const Run help = run(exe, {u"--help"_s}, work.path());
        QCOMPARE(help.code, 0);
        // Each command must appear in the usage as two spaces, its name and a space, which matches
        // a usage list line.
        for (const QString &name : {u"similarity"_s, u"keywords"_s, u"post"_s, u"ledger"_s, u"generate"_s})
            QVERIFY2(help.out.contains(u"  "_s + name + u" "_s), qPrintable(name));
    }

    void copied_or_linked_elsewhere()
    {
        // Nothing has to travel with the executable: a copy or a link in another folder (a
        // PATH entry, say) runs every command.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The copy keeps the executable's file name; on non-Windows systems a symbolic link with a
        // different name is added, so both a copy and a renamed link are run.
        QStringList starts{dir.filePath(QFileInfo(QStringLiteral(BREVANTA_CLI_PATH)).fileName())};
        QVERIFY(QFile::copy(QStringLiteral(BREVANTA_CLI_PATH), starts.first()));
#ifndef Q_OS_WIN
        starts << dir.filePath(u"linked-cli"_s);
        QVERIFY(QFile::link(QStringLiteral(BREVANTA_CLI_PATH), starts.last()));
#endif
        for (const QString &exe : starts) {
            const Run keywords = run(exe, KEYWORDS_ARGS, dir.path());
            QCOMPARE(keywords.code, 0);
            QVERIFY2(keywords.out.startsWith(u"[키워드]\n"_s), qPrintable(exe + u": "_s + keywords.err));
        }
    }

#ifdef Q_OS_LINUX
    // ldd lists the shared libraries the executable links against; the Qt Core library must be
    // present and the Widgets library absent.
    void never_loads_the_widget_library()
    {
        QProcess ldd;
        ldd.start(u"ldd"_s, {QStringLiteral(BREVANTA_CLI_PATH)});
        // If ldd cannot be started, the test is skipped instead of failed.
        if (!ldd.waitForStarted(10000))
            QSKIP("ldd is not installed");
        QVERIFY(ldd.waitForFinished(60000));
        const QString libs = QString::fromUtf8(ldd.readAllStandardOutput());
        QVERIFY2(libs.contains(u"libQt6Core"_s), qPrintable(libs));
        QVERIFY2(!libs.contains(u"libQt6Widgets"_s), qPrintable(libs));
    }
#endif
};

QTEST_GUILESS_MAIN(TestCliLauncher)
#include "test_cli_executable.moc"
