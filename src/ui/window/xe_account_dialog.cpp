/*
 * Edits the XE board's login address, board address, ID and password. The constructor fills the
 * fields from AppState. When the credential store is available, it also restores a kept ID and
 * password from the store. OK runs apply, which writes the fields back to AppState, then writes or
 * removes the store entries as the check box says; the dialog closes only when that succeeds.
 */
#include "ui/window/xe_account_dialog.h"

#include "common/log.h"
#include "common/text.h"
#include "core/state/app_state.h"
#include "core/state/credential_store.h"
#include "ui/widgets/dialogs.h"
#include "ui/window/tab_common.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

namespace {

// Each field carries the given object name and a 360 px minimum width, and is added to the form as
// a labelled row.
QLineEdit *add_field(QFormLayout *form, const QString &label, const QString &name, const QString &value,
                     const QString &placeholder, QWidget *parent)
{
    auto *e = new QLineEdit(value, parent);
    e->setObjectName(name);
    e->setPlaceholderText(placeholder);
    e->setMinimumWidth(360);
    form->addRow(label, e);
    return e;
}

} // namespace

XeAccountDialog::XeAccountDialog(AppState &s, CredentialStore &store, QWidget *parent)
    : QDialog(parent), s_(s), store_(store)
{
    setWindowTitle(u"XE 게시판 계정"_s);
    // The dialog deletes itself when closed, so a caller must not use the pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    login_ = add_field(form, u"로그인 주소"_s, u"login_url"_s, s.login_url.get(),
                       u"https://example.com/index.php?act=dispMemberLoginForm"_s, this);
    board_ = add_field(form, u"게시판 주소"_s, u"board_url"_s, s.board_url.get(),
                       u"https://example.com/board"_s, this);
    id_ = add_field(form, u"아이디"_s, u"user_id"_s, s.user_id.get(), QString(), this);
    pw_ = add_field(form, u"비밀번호"_s, u"user_pw"_s, s.user_pw.get(), QString(), this);
    pw_->setEchoMode(QLineEdit::Password);
    lay->addLayout(form);

    keep_ = new QCheckBox(u"이 PC에 안전하게 저장"_s, this);
    keep_->setObjectName(u"keep_password"_s);
    lay->addWidget(keep_);
    QString note;
    if (store_.available()) {
        QString why;
        // With no ID in the state, the ID kept under the login-address key is read first, so the
        // password lookup below has an ID to build its key from.
        if (py_strip(id_->text()).isEmpty()) {
            if (const auto kept_id = store_.read(xe_account_id_key(login_->text()), &why))
                id_->setText(*kept_id);
        }
        // The password key depends on both login address and ID; for example, the same ID under
        // two login addresses keeps two separate passwords.
        const QString key = xe_account_key(login_->text(), id_->text());
        if (!py_strip(id_->text()).isEmpty()) {
            if (const auto kept = store_.read(key, &why)) {
                keep_->setChecked(true);
                // A password already in memory wins over the stored one, while the check box still
                // shows that a password is stored.
                if (pw_->text().isEmpty())
                    pw_->setText(*kept);
            } else if (!why.isEmpty()) {
                log_warning(why);
            }
        }
        note =
            u"※ 저장하면 비밀번호는 운영체제의 암호 보관소에만 들어갑니다. 설정 파일과 로그에는 남지 않습니다."_s;
    } else {
        // Unchecked and disabled, and apply returns before the store when it is unavailable, so
        // the password stays only in AppState.
        keep_->setEnabled(false);
        note =
            u"※ 이 PC에서는 운영체제의 암호 보관소를 쓸 수 없어 비밀번호는 프로그램을 닫을 때까지만 기억합니다."_s;
    }
    lay->addWidget(make_note(note, 460, this));
    lay->addWidget(make_note(
        u"※ 지역별 사이트 프로필에 계정이 있으면 그 지역의 글은 프로필의 계정을 씁니다."_s, 460, this));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(u"buttons"_s);
    // Accepts only when apply returns true; on a store error the dialog stays open with the user's
    // entries intact.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (apply())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(buttons);
}

bool XeAccountDialog::apply()
{
    const QString login = py_strip(login_->text());
    const QString id = py_strip(id_->text());
    // The password is not stripped, so leading and trailing spaces are kept as typed.
    const QString pw = pw_->text();
    // AppState is updated before the store is touched, so even a store failure leaves the new
    // values in memory.
    s_.login_url.set(login);
    s_.board_url.set(py_strip(board_->text()));
    s_.user_id.set(id);
    s_.user_pw.set(pw);
    if (!store_.available() || id.isEmpty())
        return true;
    // The ID is kept with the password: configuration files never hold either.
    const QString key = xe_account_key(login, id);
    const QString id_key = xe_account_id_key(login);
    QString why;
    // Keeping a password needs the box checked and a non-empty password; otherwise both entries
    // are removed. The && chain stops at the first failing call, leaving that call's message in
    // why.
    const bool ok = keep_->isChecked() && !pw.isEmpty()
                        ? store_.write(id_key, id, &why) && store_.write(key, pw, &why)
                        : store_.remove(key, &why) && store_.remove(id_key, &why);
    if (!ok) {
        log_warning(why);
        ui_dialogs().warning(this, u"비밀번호 저장"_s, why);
        return false;
    }
    return true;
}

} // namespace brevanta
