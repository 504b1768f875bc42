#pragma once
// Runs the real brevanta-cli as a child process for the CLI tests: a clean OpenAI
// environment (only the key given, the fake server's address), its own user data folder and
// a working folder without a .env file. Include from tests only.

#include <QProcess>
#include <QString>
#include <QStringList>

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
    p.start(e.bin_dir + u"/brevanta-cli"_s, args);
    CliRun r;
    if (!p.waitForFinished(e.timeout_ms)) {
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace brevanta::testing
