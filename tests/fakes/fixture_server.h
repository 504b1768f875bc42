#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for browser tests: static pages and handler
// functions, served from its own thread so a test may block on WebDriver calls while the
// browser fetches pages. Connections are closed after every reply.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <mutex>

class QThread;

namespace brevanta::fakes {

struct Request {
    QByteArray method;
    QString path;                  // decoded path without the query
    QUrlQuery query;
    QMap<QByteArray, QByteArray> headers; // names lower-cased
    QByteArray body;

    QString cookie(const QString &name) const;
    // application/x-www-form-urlencoded body fields (UTF-8), in order.
    QList<QPair<QString, QString>> form() const;
    QString form_value(const QString &name) const;
};

struct Reply {
    int status = 200;
    QByteArray content_type = "text/html; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    int delay_ms = 0; // answer late (slow pages); the server thread keeps serving meanwhile
    // >= 0: announce the whole body but send only this many bytes of it, then close (a
    // transfer that breaks off half-way).
    qsizetype truncate_at = -1;

    static Reply html(const QString &page);
    static Reply redirect(const QString &location);
    static Reply not_found();
};

using Handler = std::function<Reply(const Request &)>;

class FixtureServer final {
public:
    FixtureServer();
    ~FixtureServer();
    FixtureServer(const FixtureServer &) = delete;
    FixtureServer &operator=(const FixtureServer &) = delete;

    // Listens on a free port of 127.0.0.1. False when it cannot.
    bool start();
    void stop();
    QString base_url() const; // "http://127.0.0.1:<port>"
    QString url(const QString &path) const { return base_url() + path; }

    // Exact path match; a path ending in "*" matches every path with that prefix.
    void route(const QString &path, Handler handler);
    void serve_static(const QString &path, const QByteArray &body,
                      const QByteArray &content_type = "text/html; charset=utf-8");
    // Requests seen for a path so far.
    int hits(const QString &path) const;

    // Called on the server thread.
    Reply dispatch(const Request &req);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    mutable std::mutex mu_;
    QList<QPair<QString, Handler>> routes_;
    QMap<QString, int> hits_;
};

} // namespace brevanta::fakes
