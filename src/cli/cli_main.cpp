// The command line of brevanta-cli: usage, --version, and the subcommand dispatch.

#include "cli/cli.h"
#include "common/dotenv.h"
#include "common/paths.h"

#include <QCoreApplication>

#include <algorithm>
#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace brevanta::cli {

namespace {

QString top_usage()
{
    QString u = u"사용법: brevanta-cli <명령> [옵션]   (명령마다 --help)\n\n명령:\n"_s;
    // The registry is copied before sorting, so the listing is alphabetical whatever order the
    // cmd_*.cpp files registered in, and commands() itself stays in registration order.
    QList<Command> cmds = commands();
    std::sort(cmds.begin(), cmds.end(), [](const auto &a, const auto &b) { return a.name < b.name; });
    for (const auto &c : cmds)
        u += u"  %1  %2\n"_s.arg(c.name, -16).arg(c.summary);
    u += u"\n  --version         버전 표시\n"_s;
    return u;
}

} // namespace

int run_cli(int argc, char **argv)
{
    prepare_std_streams();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromUtf16(APP_INTERNAL_NAME));
    QCoreApplication::setApplicationVersion(QStringLiteral(BREVANTA_VERSION));
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == u"--help"_s || args.first() == u"-h"_s) {
        out(top_usage());
        // No arguments at all is a usage error (2); an explicit --help or -h is success (0).
        return args.isEmpty() ? 2 : 0;
    }
    if (args.first() == u"--version"_s) {
        out(u"brevanta-cli %1\n"_s.arg(QStringLiteral(BREVANTA_VERSION)));
        return 0;
    }
    // .env is read only on the way to a subcommand, after --help and --version have already
    // returned.
    load_dotenv();
    // takeFirst strips the command name, so each subcommand's parser sees only its own arguments.
    const QString name = args.takeFirst();
    for (const auto &c : commands()) {
        if (c.name != name)
            continue;
        try {
            return c.run(args);
        } catch (const std::exception &e) {
            err(u"오류: %1\n"_s.arg(QString::fromUtf8(e.what())));
            return 1;
        }
    }
    err(u"알 수 없는 명령입니다: %1\n\n"_s.arg(name) + top_usage());
    return 2;
}

} // namespace brevanta::cli
