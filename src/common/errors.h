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

// What a failed post means for the rest of a run: the account cannot post for now (a login
// page, a captcha, the cafe's posting limit), this post was refused, or the way there failed
// (a time-out, the connection, the browser gone) and another try may pass.
enum class PostFailureKind { Post, Passing, Login, Captcha, Limit };

inline bool is_account_failure(PostFailureKind k)
{
    return k == PostFailureKind::Login || k == PostFailureKind::Captcha || k == PostFailureKind::Limit;
}

// A post-level failure whose meaning the flow that met it could tell.
class PostFailure : public UserError {
public:
    PostFailure(const QString &message, PostFailureKind kind) : UserError(message), kind_(kind) {}
    PostFailureKind kind() const noexcept { return kind_; }

private:
    PostFailureKind kind_;
};

// Text of any exception for message boxes and logs.
inline QString error_text(const std::exception &e)
{
    if (auto *u = dynamic_cast<const UserError *>(&e))
        return u->message();
    return QString::fromUtf8(e.what());
}

} // namespace brevanta
