/*
 * Builds an API client from a key and a base address, each taken from the arguments first and the
 * environment second, with the base finally falling back to the built-in default. The client then
 * sends JSON POSTs through the shared HTTP wrapper. A base address that fails the checks is not
 * rejected at construction: the reason is stored and raised only when post_json runs, so creating
 * a client never throws. post_json turns every failed or non-2xx outcome into OpenAiError or
 * Cancelled, and every message built from a reply or the address passes through redact.
 * openai_error_message pulls a readable reason out of an error reply body.
 */
#include "ai/openai_client.h"

#include "common/cancel.h"
#include "common/failure_text.h"
#include "common/http.h"
#include "common/json_file.h"
#include "common/log.h"
#include "common/text.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

// Environment values are trimmed like the arguments, so a variable holding only spaces counts as
// unset.
QString env_text(const char *name) { return py_strip(qEnvironmentVariable(name)); }

bool is_loopback_host(const QString &host)
{
    return host == u"127.0.0.1"_s || host == u"localhost"_s || host == u"::1"_s;
}

} // namespace

OpenAiClient::OpenAiClient(const QString &api_key, const QString &base_url)
{
    key_ = py_strip(api_key);
    if (key_.isEmpty())
        key_ = env_text("OPENAI_API_KEY");
    QString base = py_strip(base_url);
    if (base.isEmpty())
        base = env_text("OPENAI_BASE_URL");
    if (base.isEmpty())
        base = QString::fromUtf16(OPENAI_DEFAULT_BASE_URL);
    while (base.endsWith(u'/'))
        base.chop(1);
    base_ = base;
    // The key travels in a header: plain http only to this machine, never across a network.
    const QUrl url(base_);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"https"_s && scheme != u"http"_s))
        base_error_ = u"OpenAI 주소가 올바르지 않습니다: %1"_s.arg(base_);
    else if (scheme == u"http"_s && !is_loopback_host(url.host()))
        base_error_ = u"OpenAI 주소는 https여야 합니다 (http는 이 컴퓨터 주소만 허용): %1"_s.arg(base_);
}

QString OpenAiClient::redact(const QString &text) const
{
    // A blank key has nothing to scrub, so the text comes back as given.
    if (key_.isEmpty())
        return text;
    QString out = text;
    out.replace(key_, u"***"_s);
    return out;
}

QByteArray OpenAiClient::post_json(const QString &path, const QByteArray &json_body) const
{
    // The address problem is reported before the missing-key problem, and both are checked before
    // any network call is made.
    if (!base_error_.isEmpty())
        throw OpenAiError(redact(base_error_));
    if (key_.isEmpty())
        throw OpenAiError(u"OpenAI API 키가 없습니다. 키 입력란에 넣거나 OPENAI_API_KEY를 설정하세요."_s);
    HttpRequest req;
    req.method = u"POST"_s;
    req.url = base_ + path;
    req.headers = {{"Authorization", "Bearer " + key_.toUtf8()},
                   {"Content-Type", "application/json"},
                   {"Accept", "application/json"}};
    req.body = json_body;
    req.timeout_s = timeout_s_;
    // Connecting gets a fixed 15 seconds, while timeout_s_ bounds the whole request.
    req.connect_timeout_s = 15.0;
    const HttpResponse resp = http_request(req);
    if (!resp.ok) {
        // Cancellation is checked first so that a user stop is never reported as a time-out or a
        // network error.
        if (resp.cancelled)
            throw Cancelled();
        if (resp.timed_out)
            throw OpenAiError(u"OpenAI 응답 시간 초과 (%1초)"_s.arg(timeout_s_));
        // libcurl's own words go to the log; the user reads the cause in Korean.
        log_warning(redact(u"OpenAI 연결 실패: %1"_s.arg(resp.error)));
        throw OpenAiError(
            redact(u"OpenAI 서버에 연결하지 못했습니다: %1"_s.arg(failure_for_user(resp.error))));
    }
    // An answer did arrive here, so its HTTP status travels with the error alongside the service's
    // own reason taken from the body.
    if (resp.status < 200 || resp.status >= 300) {
        throw OpenAiError(
            redact(u"OpenAI API 오류 (HTTP %1): %2"_s.arg(resp.status).arg(openai_error_message(resp.body))),
            resp.status);
    }
    return resp.body;
}

QString openai_error_message(const QByteArray &body)
{
    // Looks for "error" either as an object with a non-blank message or as a plain string;
    // anything else, including a body that is not JSON, falls through to the raw excerpt.
    if (const auto j = parse_json(body); j && j->is_object()) {
        const auto it = j->find("error");
        if (it != j->end()) {
            if (it->is_object()) {
                const QString msg = py_strip(json_str(*it, "message"));
                if (!msg.isEmpty())
                    return msg;
            } else if (it->is_string()) {
                const QString msg = py_strip(qs(it->get<std::string>()));
                if (!msg.isEmpty())
                    return msg;
            }
        }
    }
    const QString text = collapse_ws(QString::fromUtf8(body));
    // Whitespace runs are collapsed and the excerpt is cut to 300 characters, so a long error page
    // does not flood the message; an empty body gets a fixed placeholder.
    return text.isEmpty() ? u"(응답 본문 없음)"_s : cp_left(text, 300);
}

} // namespace brevanta
