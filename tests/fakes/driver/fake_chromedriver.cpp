// fake_chromedriver --port=N: answers every request on 127.0.0.1:N with a ready /status
// and starts itself once more with --browser, as a driver starts Chrome. The browser's
// process id goes to the file named by FAKE_DRIVER_BROWSER_PID_FILE. --browser only waits.

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.contains(u"--browser"_s))
        return app.exec(); // runs until ended from outside

    int port = 0;
    for (const QString &a : args)
        if (a.startsWith(u"--port="_s))
            port = a.mid(7).toInt();
    QTcpServer server;
    if (port <= 0 || !server.listen(QHostAddress::LocalHost, quint16(port)))
        return 2;
    QObject::connect(&server, &QTcpServer::newConnection, [&server] {
        while (QTcpSocket *s = server.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
                if (!s->peek(1 << 16).contains("\r\n\r\n"))
                    return;
                s->readAll();
                const QByteArray body = R"({"value":{"ready":true,"message":"fake"}})";
                s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: "
                         "close\r\nContent-Length: " +
                         QByteArray::number(body.size()) + "\r\n\r\n" + body);
                s->disconnectFromHost();
            });
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });

    QProcess browser;
    browser.setStandardOutputFile(QProcess::nullDevice());
    browser.setStandardErrorFile(QProcess::nullDevice());
    browser.start(QCoreApplication::applicationFilePath(), {u"--browser"_s});
    if (!browser.waitForStarted(30000))
        return 3;
    QFile pid_file(qEnvironmentVariable("FAKE_DRIVER_BROWSER_PID_FILE"));
    if (!pid_file.fileName().isEmpty() && pid_file.open(QIODevice::WriteOnly))
        pid_file.write(QByteArray::number(browser.processId()));
    pid_file.close();
    const int rc = app.exec();
    browser.kill(); // only on a clean exit: a killed driver leaves its browser behind
    browser.waitForFinished(5000);
    return rc;
}
