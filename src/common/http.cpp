/*
 * Performs blocking HTTP transfers with libcurl, one easy handle per call. perform_request
 * configures the handle and runs it through perform_stoppable, which drives a private multi handle
 * so the calling thread's stop flag is checked between polls. The write callback the caller passes
 * in decides where the bytes go. http_request collects the reply in memory through Sink, and
 * http_download streams it to a file through FileSink. After the transfer, each turns an overflow
 * or write failure recorded by its sink into its own error text.
 */
#include "common/http.h"

#include "common/cancel.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>
#include <memory>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {
struct Sink {
    QByteArray *buf;
    qint64 limit;
    bool overflow = false;
};

size_t on_write(char *ptr, size_t size, size_t nmemb, void *user)
{
    auto *sink = static_cast<Sink *>(user);
    const size_t n = size * nmemb;
    // The limit applies to the total after this chunk: with a limit of 100 and 90 bytes held, a
    // 20-byte chunk aborts and a 10-byte one is kept.
    if (qint64(sink->buf->size()) + qint64(n) > sink->limit) {
        sink->overflow = true;
        // Returning less than n makes libcurl fail the transfer with CURLE_WRITE_ERROR.
        return 0; // aborts the transfer
    }
    sink->buf->append(ptr, qsizetype(n));
    return n;
}

// written counts the bytes accepted so far against limit; http_download fills in handle and
// progress so the callback can ask for the announced length.
struct FileSink {
    QFile *file;
    qint64 limit;
    qint64 written = 0;
    bool overflow = false;
    bool write_failed = false;
    CURL *handle = nullptr;
    const HttpProgress *progress = nullptr;
};

size_t on_write_file(char *ptr, size_t size, size_t nmemb, void *user)
{
    auto *sink = static_cast<FileSink *>(user);
    const size_t n = size * nmemb;
    if (sink->written + qint64(n) > sink->limit) {
        sink->overflow = true;
        return 0;
    }
    if (sink->file->write(ptr, qint64(n)) != qint64(n)) {
        sink->write_failed = true;
        return 0;
    }
    sink->written += qint64(n);
    if (sink->progress && *sink->progress) {
        // An unknown length is -1, and a failed query is reported as -1 too.
        curl_off_t total = -1;
        if (curl_easy_getinfo(sink->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total) != CURLE_OK)
            total = -1;
        (*sink->progress)(sink->written, qint64(total));
    }
    return n;
}

struct MultiDeleter {
    void operator()(CURLM *m) const { curl_multi_cleanup(m); }
};

// curl_easy_perform through the multi interface, looking at the stop flag of this thread
// every 100 ms: a stopped job must not wait for an answer that may never come (libcurl's
// own progress callback slows to once a second while nothing moves).
CURLcode perform_stoppable(CURL *h)
{
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!multi)
        return CURLE_OUT_OF_MEMORY;
    CURLM *m = multi.get();
    if (curl_multi_add_handle(m, h) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode rc = CURLE_OK;
    int running = 1;
    for (;;) {
        // A failure of the multi interface has no per-transfer code, so it is reported as
        // CURLE_RECV_ERROR.
        if (curl_multi_perform(m, &running) != CURLM_OK) {
            rc = CURLE_RECV_ERROR;
            break;
        }
        if (running == 0) {
            int left = 0;
            while (CURLMsg *msg = curl_multi_info_read(m, &left))
                if (msg->msg == CURLMSG_DONE && msg->easy_handle == h)
                    rc = msg->data.result;
            break;
        }
        // A stop is reported as CURLE_ABORTED_BY_CALLBACK, which perform_request turns into a
        // cancelled response.
        if (cancel_requested()) {
            rc = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Waits at most 100 ms for socket activity, which bounds how late a stop is noticed.
        curl_multi_poll(m, nullptr, 0, 100, nullptr);
    }
    // Detaching the easy handle lets the caller's CurlDeleter free it once the multi handle is
    // gone.
    curl_multi_remove_handle(m, h);
    return rc;
}

struct CurlDeleter {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

} // namespace

void http_global_init()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace {

using WriteFn = size_t (*)(char *, size_t, size_t, void *);

// before runs after the common options are set, so it can add or override options and learn the
// handle.
HttpResponse perform_request(const HttpRequest &req, WriteFn write_fn, void *write_ctx,
                             const std::function<void(CURL *)> &before = {})
{
    http_global_init();
    HttpResponse resp;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        resp.error = u"HTTP 초기화 실패"_s;
        return resp;
    }
    CURL *h = curl.get();
    const QByteArray url = req.url.toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    // NOSIGNAL keeps libcurl from using signals for its time-outs, which matters when several
    // threads call in.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Seconds become milliseconds, e.g. 60.0 gives 60000.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(req.timeout_s * 1000));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(req.connect_timeout_s * 1000));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // Redirects are not followed and only http and https are allowed, so a reply cannot send the
    // request elsewhere.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Loopback peers (chromedriver, test servers) must never go through a proxy.
    curl_easy_setopt(h, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");

    std::unique_ptr<curl_slist, SlistDeleter> headers;
    curl_slist *list = nullptr;
    for (const auto &hv : req.headers) {
        const QByteArray line = hv.first + ": " + hv.second;
        list = curl_slist_append(list, line.constData());
    }
    // No "Expect: 100-continue" round trip on large bodies.
    list = curl_slist_append(list, "Expect:");
    // headers owns the list and frees it when this function returns, after the transfer has ended.
    headers.reset(list);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, list);

    const QByteArray method = req.method.toUpper().toLatin1();
    if (method == "POST") {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, req.body.constData());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(req.body.size()));
    } else if (method != "GET") {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.constData());
        if (!req.body.isEmpty()) {
            curl_easy_setopt(h, CURLOPT_POSTFIELDS, req.body.constData());
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(req.body.size()));
        }
    }

    // libcurl's own detail ("Could not resolve host: …") says more than the code's name.
    char detail[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail);

    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, write_fn);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, write_ctx);
    if (before)
        before(h);

    // A stop that was already requested skips the transfer entirely.
    if (cancel_requested()) {
        resp.cancelled = true;
        resp.error = u"중지됨"_s;
        return resp;
    }
    const CURLcode rc = perform_stoppable(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    resp.status = int(status);
    // ok means transport success only: a 404 reply still gives ok true, and callers check status.
    if (rc == CURLE_OK) {
        resp.ok = true;
        return resp;
    }
    resp.timed_out = rc == CURLE_OPERATION_TIMEDOUT;
    resp.cancelled = rc == CURLE_ABORTED_BY_CALLBACK;
    // A write error means a sink refused bytes; the caller replaces "write" with its own reason.
    if (rc == CURLE_WRITE_ERROR)
        resp.error = u"write"_s; // the caller's sink knows why
    else if (resp.cancelled)
        resp.error = u"중지됨"_s;
    else if (resp.timed_out)
        resp.error = u"시간 초과"_s;
    else if (detail[0] != '\0')
        resp.error = QString::fromUtf8(detail).trimmed();
    else
        resp.error = QString::fromUtf8(curl_easy_strerror(rc));
    return resp;
}

} // namespace

HttpResponse http_request(const HttpRequest &req)
{
    QByteArray body;
    Sink sink{&body, req.max_response_bytes};
    HttpResponse resp = perform_request(req, on_write, &sink);
    resp.body = std::move(body);
    // The body keeps the bytes received before the limit stopped the transfer.
    if (sink.overflow)
        resp.error = u"응답이 너무 큽니다 (%1 바이트 초과)"_s.arg(req.max_response_bytes);
    return resp;
}

bool http_url_secure_or_loopback(const QString &url, QString *reason)
{
    const QUrl u(url);
    const QString scheme = u.scheme().toLower();
    const QString host = u.host().toLower();
    QString why;
    // Rejects an address that does not parse, has no host, or uses another scheme; plain http
    // passes only for the three loopback hosts.
    if (!u.isValid() || host.isEmpty() || (scheme != u"https"_s && scheme != u"http"_s))
        why = u"주소가 올바르지 않습니다: %1"_s.arg(url);
    else if (scheme == u"http"_s && host != u"127.0.0.1"_s && host != u"localhost"_s && host != u"::1"_s)
        why = u"https 주소만 받습니다 (http는 이 컴퓨터 주소만 허용): %1"_s.arg(url);
    if (reason)
        *reason = why;
    return why.isEmpty();
}

HttpResponse http_download(const HttpRequest &req, const QString &path, const HttpProgress &progress)
{
    HttpResponse resp;
    QString why;
    if (!http_url_secure_or_loopback(req.url, &why)) {
        resp.error = why;
        return resp;
    }
    // Whatever the request said, the download is a GET without a body.
    HttpRequest get = req;
    get.method = u"GET"_s;
    get.body.clear();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        resp.error = u"파일을 쓸 수 없습니다: %1 (%2)"_s.arg(path, file.errorString());
        return resp;
    }
    FileSink sink{&file, req.max_response_bytes};
    sink.progress = &progress;
    // The handle first exists inside before, so that is where the sink learns it.
    resp = perform_request(get, on_write_file, &sink, [&sink](CURL *h) {
        sink.handle = h;
        // A server that answers with an error page must not leave that page as the file.
        curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    });
    if (sink.overflow)
        resp.error = u"응답이 너무 큽니다 (%1 바이트 초과)"_s.arg(req.max_response_bytes);
    else if (sink.write_failed)
        resp.error = u"파일을 쓸 수 없습니다: %1 (%2)"_s.arg(path, file.errorString());
    // Buffered data is flushed here so that a failing disk shows up before success is reported.
    if (resp.ok && !file.flush()) {
        resp.ok = false;
        resp.error = u"파일을 쓸 수 없습니다: %1 (%2)"_s.arg(path, file.errorString());
    }
    // FAILONERROR already fails statuses of 400 and up; this also fails 1xx and 3xx answers, since
    // redirects are not followed.
    if (resp.ok && (resp.status < 200 || resp.status > 299)) {
        resp.ok = false;
        resp.error = u"HTTP %1"_s.arg(resp.status);
    }
    file.close();
    // The file is closed first, then removed on any failure, so no partial file stays behind.
    if (!resp.ok)
        QFile::remove(path);
    return resp;
}

} // namespace brevanta
