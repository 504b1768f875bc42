#pragma once
// A small synchronous HTTP client over libcurl, usable from any thread (one handle per
// call). TLS verification stays on; every call has a time-out and a bounded reply size.
// Used by the OpenAI clients and the WebDriver wire protocol.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace brevanta {

struct HttpRequest {
    QString method = QStringLiteral("GET"); // GET, POST, DELETE
    QString url;
    QList<QPair<QByteArray, QByteArray>> headers; // e.g. {"Content-Type", "application/json"}
    QByteArray body;
    double timeout_s = 60.0;
    double connect_timeout_s = 10.0;
    qint64 max_response_bytes = 64LL * 1024 * 1024;
};

struct HttpResponse {
    bool ok = false;          // transport succeeded (any HTTP status)
    bool timed_out = false;
    bool cancelled = false;   // this thread's job was stopped (common/cancel.h)
    int status = 0;           // HTTP status code, 0 when no response
    QByteArray body;
    QString error;            // transport error text (no header or body content in it)
};

// Performs one request. Never throws. Safe to call concurrently from several threads. A stop
// of the calling thread's job (common/cancel.h) aborts the transfer at once, also while
// waiting for the first byte.
HttpResponse http_request(const HttpRequest &req);

// True when an address may carry a download we will trust: https (certificate checked), or
// plain http to this machine only (127.0.0.1, localhost, ::1). Otherwise false, with the
// reason in Korean.
bool http_url_secure_or_loopback(const QString &url, QString *reason = nullptr);

// Bytes received so far and the announced total (-1 when the server names none).
using HttpProgress = std::function<void(qint64 received, qint64 total)>;

// GETs req.url into the file at `path` (created or truncated) as it arrives, at most
// req.max_response_bytes; refuses an address that http_url_secure_or_loopback refuses. The
// response's body stays empty. On any failure, a non-2xx status included (ok is then false),
// the file is removed. Stops like http_request.
HttpResponse http_download(const HttpRequest &req, const QString &path, const HttpProgress &progress = {});

// Initialises libcurl once per process (called automatically; harmless to call again).
void http_global_init();

} // namespace brevanta
