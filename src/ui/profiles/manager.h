#pragma once
// The profile manager window "네이버 계정별 크롬 프로필": the profile list text, the rotation
// toggle and pick mode, and buttons to apply, add examples and open the next profile.
// While it is open its text box is the live profile text.

#include "core/ui_hooks.h"

#include <QDialog>

class QPlainTextEdit;

namespace brevanta {

class AppState;
class ProfilesController;

class ProfilesManager final : public QDialog {
    Q_OBJECT
public:
    ProfilesManager(AppState &state, ProfilesController &profiles, UiHooks hooks, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(ProfilesManager)

    QPlainTextEdit *text_box() const { return box_; }
    void add_examples();
    // "적용/폴더 생성" (closing = false) and "닫기" / the close request (closing = true).
    void apply(bool closing);
    void open_next_profile();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    AppState &s_;
    ProfilesController &profiles_;
    UiHooks hooks_;
    QPlainTextEdit *box_ = nullptr;
    bool closing_ = false;
};

// Opens the manager (one at a time; a second request raises the open one).
ProfilesManager *_open_naver_account_profile_manager(AppState &state, ProfilesController &profiles, UiHooks hooks,
                                                     QWidget *parent);

} // namespace brevanta
