#pragma once
// Runs the real brevanta-cli as a child process for the CLI tests: a clean OpenAI
// environment (only the key given, the fake server's address), its own user data folder and
// a working folder without a .env file. Include from tests only.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace brevanta::testing {

struct CliRun {
    int code = -1; // -1: crashed or timed out
    QString out;
    QString err;
};

struct CliEnv {
    QString bin_dir;       // where brevanta-cli is
    QString work_dir;      // working folder; user data goes to work_dir/userdata
    QString openai_base;   // OPENAI_BASE_URL
    int timeout_ms = 60000;
};

// The child's output goes to files rather than pipes: Qt reads pipes on pool threads, and
// under Wine a process that ends while such a read is being cancelled can hang in its exit.
inline CliRun run_cli(const CliEnv &e, const QStringList &args, const QString &key = QString())
{
    using namespace Qt::Literals::StringLiterals;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"OPENAI_API_KEY"_s);
    if (!key.isEmpty())
        env.insert(u"OPENAI_API_KEY"_s, key);
    env.insert(u"OPENAI_BASE_URL"_s, e.openai_base);
    env.insert(u"BREVANTA_USER_DATA_DIR"_s, e.work_dir + u"/userdata"_s);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(e.work_dir); // no .env from the source tree
    QTemporaryDir streams;
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(streams.filePath(u"out"_s));
    p.setStandardErrorFile(streams.filePath(u"err"_s));
    p.start(e.bin_dir + u"/brevanta-cli"_s, args);
    CliRun r;
    if (!p.waitForFinished(e.timeout_ms)) {
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    const auto read = [&streams](const QString &name) {
        QFile f(streams.filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = read(u"out"_s);
    r.err = read(u"err"_s);
    return r;
}

} // namespace brevanta::testing
