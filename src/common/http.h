#pragma once
// A small synchronous HTTP client over libcurl, usable from any thread (one handle per
// call). TLS verification stays on; every call has a time-out and a bounded reply size.
// Used by the OpenAI clients and the WebDriver wire protocol.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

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

// Initialises libcurl once per process (called automatically; harmless to call again).
void http_global_init();

} // namespace brevanta
