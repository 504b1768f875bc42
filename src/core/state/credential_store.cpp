/*
 * Picks one credential back end when the program is built: Windows Credential Manager, the Secret
 * Service through QtKeychain, or a store that keeps nothing. system_credential_store hands out
 * whichever one was compiled in. In each back end a read of a missing entry gives nothing, a
 * remove of a missing entry succeeds, and a Korean reason goes into error only on a real store
 * failure. xe_account_key and xe_account_id_key build the entry names that restore_xe_password
 * uses at start: it reads the ID entry first when the ID is blank, then reads the password under
 * the account key.
 */
#include "core/state/credential_store.h"

#include "common/log.h"
#include "common/text.h"
#include "core/state/app_state.h"

#ifdef Q_OS_WIN
// wincred.h uses the basic Windows types without including them.
#include <windows.h>

#include <wincred.h>
#elif defined(BREVANTA_HAVE_QTKEYCHAIN)
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QEventLoop>
#include <qt6keychain/keychain.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

// The prefix of every Windows target name and the service of every QtKeychain job, so an entry is
// found again only under this same text.
const QString SERVICE = u"Brevanta"_s;

#ifdef Q_OS_WIN

// Windows Credential Manager, generic credentials named "Brevanta/<key>".
class WinCredStore final : public CredentialStore {
public:
    bool available() const override { return true; }

    std::optional<QString> read(const QString &key, QString *error) override
    {
        PCREDENTIALW cred = nullptr;
        const std::wstring target = target_of(key);
        // On success CredReadW allocates cred and it is released by CredFree. ERROR_NOT_FOUND
        // means nothing is kept, so it returns nothing without setting an error.
        if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &cred)) {
            if (GetLastError() != ERROR_NOT_FOUND && error)
                *error = u"Windows 자격 증명 관리자에서 읽지 못했습니다 (오류 %1)."_s.arg(GetLastError());
            return std::nullopt;
        }
        // write stores the blob as UTF-16 (wchar_t on Windows), so half the byte size is the
        // character count: 12 bytes give 6 characters.
        const QString secret = QString::fromUtf16(reinterpret_cast<const char16_t *>(cred->CredentialBlob),
                                                  qsizetype(cred->CredentialBlobSize / sizeof(char16_t)));
        // The blob is zeroed before CredFree so the secret does not stay in freed memory.
        SecureZeroMemory(cred->CredentialBlob, cred->CredentialBlobSize);
        CredFree(cred);
        return secret;
    }

    bool write(const QString &key, const QString &secret, QString *error) override
    {
        std::wstring target = target_of(key);
        // This local copy of the secret is zeroed after CredWriteW, whether or not the write
        // succeeded.
        std::wstring blob = secret.toStdWString();
        CREDENTIALW cred{};
        cred.Type = CRED_TYPE_GENERIC;
        cred.TargetName = target.data();
        cred.CredentialBlobSize = DWORD(blob.size() * sizeof(wchar_t));
        cred.CredentialBlob = reinterpret_cast<LPBYTE>(blob.data());
        cred.Persist = CRED_PERSIST_LOCAL_MACHINE;
        const bool ok = CredWriteW(&cred, 0);
        SecureZeroMemory(blob.data(), blob.size() * sizeof(wchar_t));
        if (!ok && error)
            *error = u"Windows 자격 증명 관리자에 저장하지 못했습니다 (오류 %1)."_s.arg(GetLastError());
        return ok;
    }

    bool remove(const QString &key, QString *error) override
    {
        const std::wstring target = target_of(key);
        // A missing entry counts as removed, so removing twice still returns true.
        if (CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0) || GetLastError() == ERROR_NOT_FOUND)
            return true;
        if (error)
            *error = u"Windows 자격 증명 관리자에서 지우지 못했습니다 (오류 %1)."_s.arg(GetLastError());
        return false;
    }

private:
    static std::wstring target_of(const QString &key) { return QString(SERVICE + u'/' + key).toStdWString(); }
};

#elif defined(BREVANTA_HAVE_QTKEYCHAIN)

// The Secret Service (GNOME Keyring, KWallet) through QtKeychain, never its plain-file fallback.
class KeychainStore final : public CredentialStore {
public:
    bool available() const override
    {
        // True when a secrets service is registered on the session bus now, or when D-Bus can
        // start one on demand because it appears among the activatable names.
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || !bus.interface())
            return false;
        const QString name = u"org.freedesktop.secrets"_s;
        if (bus.interface()->isServiceRegistered(name).value())
            return true;
        const QDBusReply<QStringList> activatable = bus.interface()->call(u"ListActivatableNames"_s);
        return activatable.isValid() && activatable.value().contains(name);
    }

    std::optional<QString> read(const QString &key, QString *error) override
    {
        QKeychain::ReadPasswordJob job(SERVICE);
        prepare(job, key);
        run(job);
        // EntryNotFound means nothing is kept and sets no error, the same as a miss on Windows.
        if (job.error() == QKeychain::EntryNotFound)
            return std::nullopt;
        if (job.error() != QKeychain::NoError) {
            fail(error, u"읽지"_s, job);
            return std::nullopt;
        }
        return job.textData();
    }

    bool write(const QString &key, const QString &secret, QString *error) override
    {
        QKeychain::WritePasswordJob job(SERVICE);
        prepare(job, key);
        job.setTextData(secret);
        run(job);
        if (job.error() == QKeychain::NoError)
            return true;
        fail(error, u"저장하지"_s, job);
        return false;
    }

    bool remove(const QString &key, QString *error) override
    {
        QKeychain::DeletePasswordJob job(SERVICE);
        prepare(job, key);
        run(job);
        if (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound)
            return true;
        fail(error, u"지우지"_s, job);
        return false;
    }

private:
    static void prepare(QKeychain::Job &job, const QString &key)
    {
        // The jobs live on the stack, so auto-delete is turned off to keep QtKeychain from
        // deleting them itself. The insecure fallback is refused so a secret never lands in a
        // plain file.
        job.setAutoDelete(false);
        job.setInsecureFallback(false);
        job.setKey(key);
    }
    // The jobs answer through the event loop; the store's own dialogs (unlock) may show.
    static void run(QKeychain::Job &job)
    {
        QEventLoop loop;
        // The connection is made before start so a job that finishes at once still ends the nested
        // loop.
        QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        job.start();
        loop.exec();
    }
    static void fail(QString *error, const QString &verb, const QKeychain::Job &job)
    {
        if (error) // the store's own text names the service and key, never the secret
            *error = u"운영체제 암호 보관소에 %1 못했습니다: %2"_s.arg(verb, job.errorString());
    }
};

#else

// No safe store on this build: nothing is kept.
class NoStore final : public CredentialStore {
public:
    // With no store, a read finds nothing and a remove has nothing to forget. Only write fails,
    // with a reason the caller can show.
    bool available() const override { return false; }
    std::optional<QString> read(const QString &, QString *) override { return std::nullopt; }
    bool write(const QString &, const QString &, QString *error) override
    {
        if (error)
            *error = u"이 PC에는 암호를 안전하게 보관할 곳이 없습니다."_s;
        return false;
    }
    bool remove(const QString &, QString *) override { return true; }
};

#endif

} // namespace

std::unique_ptr<CredentialStore> system_credential_store()
{
#ifdef Q_OS_WIN
    return std::make_unique<WinCredStore>();
#elif defined(BREVANTA_HAVE_QTKEYCHAIN)
    return std::make_unique<KeychainStore>();
#else
    return std::make_unique<NoStore>();
#endif
}

QString xe_account_key(const QString &login_url, const QString &user_id)
{
    return u"xe:"_s + py_strip(user_id) + u'@' + py_strip(login_url);
}

QString xe_account_id_key(const QString &login_url)
{
    return u"xe-id:"_s + py_strip(login_url);
}

bool restore_xe_password(AppState &s, CredentialStore &store)
{
    // Never overwrites a password that is already set. It also needs a non-blank login address and
    // an available store.
    if (!s.user_pw.get().isEmpty() || py_strip(s.login_url.get()).isEmpty() || !store.available())
        return false;
    // The stores fill why only on a failure, so a plain miss logs nothing.
    QString why;
    // With a blank ID, the ID comes from the entry kept for this login address. An empty kept ID
    // counts as none.
    if (py_strip(s.user_id.get()).isEmpty()) {
        const auto id = store.read(xe_account_id_key(s.login_url.get()), &why);
        if (!id || id->isEmpty()) {
            if (!why.isEmpty())
                log_warning(why);
            return false;
        }
        s.user_id.set(*id);
    }
    // The ID set just above stays set even when this read then fails.
    const auto kept = store.read(xe_account_key(s.login_url.get(), s.user_id.get()), &why);
    if (!kept) {
        if (!why.isEmpty())
            log_warning(why);
        return false;
    }
    // A kept entry holding an empty text still sets the password and returns true.
    s.user_pw.set(*kept);
    return true;
}

} // namespace brevanta
