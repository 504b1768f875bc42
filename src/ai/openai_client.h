#pragma once
// The OpenAI API client: one key, one base address, JSON over HTTPS through the shared
// libcurl wrapper. Immutable after construction, so one client serves both the window thread
// and the posting thread. The key never leaves this class except in the Authorization header:
// every error text is scrubbed of it.

#include "common/errors.h"

#include <QByteArray>
#include <QString>

namespace brevanta {

inline constexpr char16_t OPENAI_DEFAULT_BASE_URL[] = u"https://api.openai.com/v1";

// A failed API call: the user message (with the service's own error message in it) and the
// HTTP status, 0 when no answer came (network failure, time-out).
class OpenAiError final : public UserError {
public:
    explicit OpenAiError(const QString &message, int status = 0)
        : UserError(message), status_(status) {}
    int status() const noexcept { return status_; }

private:
    int status_;
};

class OpenAiClient final {
public:
    // The key given, or OPENAI_API_KEY when that is blank; the base address given, or
    // OPENAI_BASE_URL, or the service's own.
    explicit OpenAiClient(const QString &api_key = QString(), const QString &base_url = QString());

    bool has_key() const { return !key_.isEmpty(); }
    const QString &base_url() const { return base_; }
    double timeout_s() const { return timeout_s_; }
    void set_timeout_s(double seconds) { timeout_s_ = seconds; }

    // POSTs a JSON body to base address + path ("/responses") and returns the body of a 2xx
    // answer. Every other outcome throws OpenAiError. Safe to call from any thread.
    QByteArray post_json(const QString &path, const QByteArray &json_body) const;

    // The text with every occurrence of the key replaced by "***".
    QString redact(const QString &text) const;

private:
    QString key_;
    QString base_;
    QString base_error_; // why the base address is refused, empty when usable
    double timeout_s_ = 300.0;
};

// The service's own error message from an error reply body ("error.message"), or a short
// cleaned excerpt of the body when it has none.
QString openai_error_message(const QByteArray &body);

} // namespace brevanta
