/*
 * Runs the fixture HTTP server. start() spawns a thread that owns a QTcpServer and an event loop
 * and hands the bound port back through a promise. Each connection is read by serve_connection
 * until one full request is buffered. It is then passed to dispatch(), and the reply is written,
 * optionally late or truncated, before the socket is closed. Routes and hit counts are shared
 * between the test thread and the server thread under mu_. Handlers are invoked outside that lock.
 */
#include "fakes/fixture_server.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <future>

using namespace Qt::Literals::StringLiterals;

namespace brevanta::fakes {

// Returns the value of the first "name=" pair in the Cookie header, or empty when absent. A
// cleared cookie ("xe_sid=") also gives empty.
QString Request::cookie(const QString &name) const
{
    const QString all = QString::fromUtf8(headers.value("cookie"));
    for (const QString &part : all.split(u';')) {
        const QString p = part.trimmed();
        if (p.startsWith(name + u'='))
            return p.mid(name.size() + 1);
    }
    return {};
}

// '+' becomes a space before percent-decoding, so "%2B" still decodes to '+'. Example:
// "a=1+2&b=%2B" gives ("a","1 2"), ("b","+"). A field without '=' gets an empty value.
QList<QPair<QString, QString>> Request::form() const
{
    QByteArray b = body;
    b.replace('+', ' ');
    QList<QPair<QString, QString>> q;
    for (const QByteArray &pair : b.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        const QString k = QUrl::fromPercentEncoding(eq < 0 ? pair : pair.left(eq));
        const QString v = eq < 0 ? QString() : QUrl::fromPercentEncoding(pair.mid(eq + 1));
        q << qMakePair(k, v);
    }
    return q;
}

// The first field with that name wins; missing and empty fields both give an empty string.
QString Request::form_value(const QString &name) const
{
    for (const auto &kv : form())
        if (kv.first == name)
            return kv.second;
    return {};
}

Reply Reply::html(const QString &page)
{
    Reply r;
    r.body = page.toUtf8();
    return r;
}

Reply Reply::redirect(const QString &location)
{
    Reply r;
    r.status = 302;
    r.headers << qMakePair(QByteArray("Location"), location.toUtf8());
    return r;
}

Reply Reply::not_found()
{
    Reply r;
    r.status = 404;
    r.content_type = "text/plain";
    r.body = "not found";
    return r;
}

struct FixtureServer::Impl {
    QThread *thread = nullptr;
    QEventLoop *loop = nullptr;
    int port = 0;
};

namespace {
// Unknown codes still send the right number with the generic reason "Status".
QByteArray status_text(int s)
{
    switch (s) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    default: return "Status";
    }
}

void serve_connection(FixtureServer *server, QTcpSocket *sock)
{
    // The buffer is shared with the lambda so it persists across readyRead calls until a whole
    // request has arrived.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(sock, &QTcpSocket::readyRead, sock, [server, sock, buffer] {
        buffer->append(sock->readAll());
        const qsizetype head_end = buffer->indexOf("\r\n\r\n");
        if (head_end < 0)
            return;
        const QList<QByteArray> lines = buffer->left(head_end).split('\n');
        Request req;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        req.method = first.value(0);
        const QUrl url(QString::fromUtf8(first.value(1)));
        req.path = url.path();
        // The query stays fully encoded, so handlers choose how to decode each value.
        req.query = QUrlQuery(url.query(QUrl::FullyEncoded));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray l = lines.at(i).trimmed();
            const qsizetype c = l.indexOf(':');
            if (c > 0)
                req.headers.insert(l.left(c).trimmed().toLower(), l.mid(c + 1).trimmed());
        }
        // Without Content-Length, the body is taken as empty.
        const qsizetype want = req.headers.value("content-length", "0").toLongLong();
        if (buffer->size() - (head_end + 4) < want)
            return; // wait for the rest of the body
        req.body = buffer->mid(head_end + 4, want);
        buffer->clear();
        // Only one request per connection is served; later bytes are ignored, matching
        // "Connection: close".
        QObject::disconnect(sock, &QTcpSocket::readyRead, nullptr, nullptr);

        const Reply rep = server->dispatch(req);
        QByteArray out = "HTTP/1.1 " + QByteArray::number(rep.status) + ' ' + status_text(rep.status) + "\r\n";
        out += "Content-Type: " + rep.content_type + "\r\n";
        out += "Content-Length: " + QByteArray::number(rep.body.size()) + "\r\n";
        out += "Cache-Control: no-store\r\nConnection: close\r\n";
        for (const auto &h : rep.headers)
            out += h.first + ": " + h.second + "\r\n";
        // Content-Length still announces the full body, so the client sees a transfer that stops
        // short.
        out += "\r\n" + (rep.truncate_at >= 0 ? rep.body.left(rep.truncate_at) : rep.body);
        // The client may close first, and disconnected schedules the socket's deletion; the guard
        // turns a late send into a no-op.
        QPointer<QTcpSocket> guard(sock);
        auto send = [guard, out] {
            if (!guard)
                return;
            guard->write(out);
            guard->disconnectFromHost();
        };
        if (rep.delay_ms > 0)
            QTimer::singleShot(rep.delay_ms, sock, send);
        else
            send();
    });
    QObject::connect(sock, &QTcpSocket::disconnected, sock, &QObject::deleteLater);
}
} // namespace

FixtureServer::FixtureServer() : d_(std::make_unique<Impl>()) {}

FixtureServer::~FixtureServer()
{
    stop();
}

// Calling again after success does nothing. Otherwise the call blocks until the server thread
// reports its port, or 0 on failure.
bool FixtureServer::start()
{
    if (d_->thread)
        return true;
    std::promise<int> ready;
    auto fut = ready.get_future();
    // tcp and loop live on the server thread's stack. Capturing ready by reference holds because
    // start() blocks in fut.get() until set_value.
    d_->thread = QThread::create([this, &ready] {
        QTcpServer tcp;
        QEventLoop loop;
        if (!tcp.listen(QHostAddress::LocalHost, 0)) {
            ready.set_value(0);
            return;
        }
        QObject::connect(&tcp, &QTcpServer::newConnection, &tcp, [this, &tcp] {
            while (QTcpSocket *s = tcp.nextPendingConnection())
                serve_connection(this, s);
        });
        d_->loop = &loop;
        ready.set_value(tcp.serverPort());
        loop.exec();
        d_->loop = nullptr;
    });
    d_->thread->start();
    d_->port = fut.get();
    // Port 0 means listen failed. The thread is already returning, so it is joined and cleared,
    // which lets start() be tried again.
    if (d_->port == 0) {
        d_->thread->wait();
        delete d_->thread;
        d_->thread = nullptr;
        return false;
    }
    return true;
}

void FixtureServer::stop()
{
    if (!d_->thread)
        return;
    // quit is queued so it runs on the server thread's own loop; wait() then joins the thread.
    if (d_->loop)
        QMetaObject::invokeMethod(d_->loop, &QEventLoop::quit, Qt::QueuedConnection);
    d_->thread->wait();
    delete d_->thread;
    d_->thread = nullptr;
}

QString FixtureServer::base_url() const
{
    return u"http://127.0.0.1:%1"_s.arg(d_->port);
}

void FixtureServer::route(const QString &path, Handler handler)
{
    std::lock_guard<std::mutex> g(mu_);
    routes_.prepend(qMakePair(path, std::move(handler))); // later routes win
}

void FixtureServer::serve_static(const QString &path, const QByteArray &body, const QByteArray &content_type)
{
    route(path, [body, content_type](const Request &) {
        Reply r;
        r.body = body;
        r.content_type = content_type;
        return r;
    });
}

int FixtureServer::hits(const QString &path) const
{
    std::lock_guard<std::mutex> g(mu_);
    return hits_.value(path);
}

// Every request is counted, even one with no route. The handler is copied under the lock and
// called after releasing it, so a handler may take its own lock or call route() or hits() without
// deadlocking.
Reply FixtureServer::dispatch(const Request &req)
{
    Handler h;
    {
        std::lock_guard<std::mutex> g(mu_);
        hits_[req.path] += 1;
        for (const auto &r : routes_) {
            const bool match = r.first.endsWith(u'*') ? req.path.startsWith(r.first.chopped(1)) : req.path == r.first;
            if (match) {
                h = r.second;
                break;
            }
        }
    }
    if (!h)
        return Reply::not_found();
    return h(req);
}

} // namespace brevanta::fakes
