// fake_openai_server: the tests' fake OpenAI API as a process, for running brevanta-cli
// end to end. Prints its base address on the first line, then serves until killed.
//   fake_openai_server [--port N] [--key KEY] [--record FILE]

#include "fakes/openai/fake_openai_server.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    quint16 port = 0;
    brevanta::fakes::FakeOpenAiServer server;
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QStringLiteral("--port"))
            port = quint16(args[i + 1].toUInt());
        else if (args[i] == QStringLiteral("--key"))
            server.set_required_key(args[i + 1]);
        else if (args[i] == QStringLiteral("--record"))
            server.set_record_file(args[i + 1]);
    }
    if (!server.start(port)) {
        std::fprintf(stderr, "fake_openai_server: cannot listen on 127.0.0.1:%u\n", unsigned(port));
        return 1;
    }
    std::printf("%s\n", server.base_url().toUtf8().constData());
    std::fflush(stdout);
    return app.exec();
}
