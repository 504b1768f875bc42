#pragma once
// The one exception type for post-level failures: it carries a Korean message meant for
// the user. Lower layers report failure by value instead.

#include <QString>

#include <stdexcept>

namespace brevanta {

class UserError : public std::runtime_error {
public:
    explicit UserError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString &message() const noexcept { return message_; }

private:
    QString message_;
};

// Text of any exception for message boxes and logs.
inline QString error_text(const std::exception &e)
{
    if (auto *u = dynamic_cast<const UserError *>(&e))
        return u->message();
    return QString::fromUtf8(e.what());
}

} // namespace brevanta
