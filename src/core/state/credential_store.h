#pragma once
// Where a board password may be kept between sessions: the operating system's credential
// store (Windows Credential Manager, or the Secret Service elsewhere), never a file of ours.
// Behind a small interface so the account dialog can be tested with a fake store. No method
// puts the secret into an error text or the log.

#include <QString>

#include <memory>
#include <optional>

namespace brevanta {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // False when this PC offers no safe store (no Secret Service running): the dialog then
    // disables "이 PC에 안전하게 저장".
    virtual bool available() const = 0;
    // The kept secret for key, nothing when none is kept; error (Korean) when the store failed.
    virtual std::optional<QString> read(const QString &key, QString *error) = 0;
    virtual bool write(const QString &key, const QString &secret, QString *error) = 0;
    // Forgets key; true also when nothing was kept.
    virtual bool remove(const QString &key, QString *error) = 0;
};

// The store of this operating system (a store that is never available when the build has none).
std::unique_ptr<CredentialStore> system_credential_store();

// The key of an XE board account: one entry per login address and ID.
QString xe_account_key(const QString &login_url, const QString &user_id);
// The key under which the ID of a kept account waits for its login address.
QString xe_account_id_key(const QString &login_url);

class AppState;
// At start: the kept password of the account the configuration names, when the password is
// still empty and the store has one. Returns whether a password was restored.
bool restore_xe_password(AppState &state, CredentialStore &store);

} // namespace brevanta
