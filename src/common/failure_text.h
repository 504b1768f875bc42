#pragma once
// Korean for the browser and network failures a user meets most (no connection, address not
// found, refused connection, Chrome or chromedriver missing or of another version, profile in
// use, browser closed, time-out): a cause and what to do next. The raw text (chromedriver's,
// libcurl's) belongs in the log only; the window and the CLI show this instead.

#include <QString>

#include <optional>

namespace brevanta {

enum class FailureKind {
    NoConnection,
    AddressNotFound,
    ConnectionRefused,
    ChromeNotFound,
    DriverNotFound,
    VersionMismatch,
    ProfileInUse,
    BrowserClosed,
    TimedOut,
};

// The kind of a raw failure text, or nothing when it is none of the known ones.
std::optional<FailureKind> classify_failure(const QString &raw);
// The Korean cause and next step of a kind.
QString failure_kind_text(FailureKind kind);
// What a user reads for a raw failure text: the Korean text of its kind, or the text as it
// stands when no kind fits (our own messages are Korean already).
QString failure_for_user(const QString &raw);

} // namespace brevanta
