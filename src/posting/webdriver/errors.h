#pragma once
// WebDriver failures as typed exceptions, so the posting runs' retry can tell a browser
// hiccup (worth another try) from a post-level error with a message for the user.

#include <QString>

#include <stdexcept>

namespace brevanta {

// Any error answered by chromedriver or met on the wire. `code` is the W3C error code
// ("no such element", "javascript error", ...) or a transport tag of our own.
class WebDriverError : public std::runtime_error {
public:
    WebDriverError(const QString &code, const QString &message)
        : std::runtime_error(QString(code + QStringLiteral(": ") + message).toStdString()), code_(code),
          message_(message)
    {
    }
    const QString &code() const noexcept { return code_; }
    const QString &message() const noexcept { return message_; }

private:
    QString code_;
    QString message_;
};

class NoSuchElementError final : public WebDriverError {
public:
    using WebDriverError::WebDriverError;
};

class StaleElementError final : public WebDriverError {
public:
    using WebDriverError::WebDriverError;
};

// A command or a wait that ran out of time ("timeout", "script timeout", a wire time-out,
// or an explicit wait of ours).
class TimeoutError final : public WebDriverError {
public:
    using WebDriverError::WebDriverError;
};

// The browser or the driver is gone: invalid session, closed window, refused connection.
class SessionGoneError final : public WebDriverError {
public:
    using WebDriverError::WebDriverError;
};

class NoAlertError final : public WebDriverError {
public:
    using WebDriverError::WebDriverError;
};

// A command met an open alert; chromedriver has dismissed it and tells its text.
class UnexpectedAlertError final : public WebDriverError {
public:
    UnexpectedAlertError(const QString &code, const QString &message, const QString &alert_text)
        : WebDriverError(code, message), alert_text_(alert_text)
    {
    }
    const QString &alert_text() const noexcept { return alert_text_; }

private:
    QString alert_text_;
};

} // namespace brevanta
