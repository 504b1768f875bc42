#include "common/http.h"

#include "common/cancel.h"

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
    if (qint64(sink->buf->size()) + qint64(n) > sink->limit) {
        sink->overflow = true;
        return 0; // aborts the transfer
    }
    sink->buf->append(ptr, qsizetype(n));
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
        if (cancel_requested()) {
            rc = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        curl_multi_poll(m, nullptr, 0, 100, nullptr);
    }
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

HttpResponse http_request(const HttpRequest &req)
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
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(req.timeout_s * 1000));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(req.connect_timeout_s * 1000));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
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

    Sink sink{&resp.body, req.max_response_bytes};
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_write);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);

    if (cancel_requested()) {
        resp.cancelled = true;
        resp.error = u"중지됨"_s;
        return resp;
    }
    const CURLcode rc = perform_stoppable(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    resp.status = int(status);
    if (rc == CURLE_OK) {
        resp.ok = true;
        return resp;
    }
    resp.timed_out = rc == CURLE_OPERATION_TIMEDOUT;
    resp.cancelled = rc == CURLE_ABORTED_BY_CALLBACK;
    if (sink.overflow)
        resp.error = u"응답이 너무 큽니다 (%1 바이트 초과)"_s.arg(req.max_response_bytes);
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

} // namespace brevanta
