#pragma once
// Naver account profiles on the state model: opening the next profile in an ordinary
// Chrome for the hand login, and applying the profile manager's text.

#include "common/cfg.h"
#include "core/ui_hooks.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace brevanta {

class AppState;
class PostingRunner;

// Starts a process without waiting for it; false when it could not be started.
using DetachedLauncher = std::function<bool(const QString &program, const QStringList &args)>;

class ProfilesController final : public QObject {
    Q_OBJECT
public:
    ProfilesController(AppState &state, PostingRunner &runner, QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(ProfilesController)

    void set_hooks(UiHooks hooks) { hooks_ = std::move(hooks); }
    void set_launcher(DetachedLauncher l) { launch_ = std::move(l); }
    void set_autosave(std::function<void()> fn) { autosave_ = std::move(fn); }

    // `_launch_naver_profile_login_chrome`; throws UserError when Chrome cannot be started.
    void _launch_naver_profile_login_chrome(const Cfg &cfg, const QString &folder);
    // Button "다음 프로필 열기/로그인".
    void _open_next_naver_profile_for_login();
    // The manager's "적용": text into the cache, folders created, automatic save.
    void apply_manager_text(const QString &text);

signals:
    // A profile's Chrome opened for the hand login (its key): a rest until login may end.
    void login_opened(const QString &profile_key);

private:
    AppState &s_;
    PostingRunner &runner_;
    UiHooks hooks_;
    DetachedLauncher launch_;
    std::function<void()> autosave_;
};

} // namespace brevanta
