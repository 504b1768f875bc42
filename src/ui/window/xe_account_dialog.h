#pragma once
// "XE 게시판 계정": the login address, board address, ID and password of an XE board, the
// same variables a configuration file or a region-site profile fills. The password lives in
// memory only, unless the user keeps it in the operating system's credential store.

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace brevanta {

class AppState;
class CredentialStore;

class XeAccountDialog final : public QDialog {
    Q_OBJECT
public:
    XeAccountDialog(AppState &state, CredentialStore &store, QWidget *parent = nullptr);

    // "확인": writes the fields into the variables and keeps or forgets the password in the
    // store as the check box says. False (dialog stays open) when the store refused.
    bool apply();

    QLineEdit *login_edit() const { return login_; }
    QLineEdit *board_edit() const { return board_; }
    QLineEdit *id_edit() const { return id_; }
    QLineEdit *password_edit() const { return pw_; }
    QCheckBox *keep_check() const { return keep_; }

private:
    AppState &s_;
    CredentialStore &store_;
    QLineEdit *login_ = nullptr;
    QLineEdit *board_ = nullptr;
    QLineEdit *id_ = nullptr;
    QLineEdit *pw_ = nullptr;
    QCheckBox *keep_ = nullptr;
};


} // namespace brevanta
