/*
 * Opens a normal Chrome on a Naver profile folder so the user can log in by hand, and applies
 * edited profile-manager text. Login windows go round-robin over the enabled profiles through the
 * shared _naver_profile_index. The poster is closed first and the current profile key cleared, so
 * the login Chrome gets the profile folder to itself.
 */
#include "core/profiles/controller.h"

#include "posting/naver/urls.h"
#include "common/app_constants.h"
#include "common/errors.h"
#include "common/failure_text.h"
#include "common/log.h"
#include "common/text.h"
#include "core/state/app_state.h"
#include "core/generation/controller.h"
#include "core/runs/runner.h"
#include "core/profiles/profiles.h"

#include <QDir>
#include <QProcess>

namespace brevanta {

ProfilesController::ProfilesController(AppState &state, PostingRunner &runner, QObject *parent)
    : QObject(parent), s_(state), runner_(runner)
{
    // The default launcher starts Chrome detached, so the login window outlives this call.
    launch_ = [](const QString &program, const QStringList &args) {
        return QProcess::startDetached(program, args);
    };
}

void ProfilesController::_launch_naver_profile_login_chrome(const Cfg &cfg, const QString &folder)
{
    const QString dir = absolute_profile_dir(folder);
    QDir().mkpath(dir);
    const QString chrome = find_normal_chrome_binary_for_profile_login(cfg);
    QString start = py_strip(cfg.text(u"naver_start_url"_s));
    if (start.isEmpty())
        start = naver_home_url();
    // An unset launcher or a failed start both end in the same UserError.
    if (!launch_ || !launch_(chrome, login_chrome_arguments(dir, start)))
        throw UserError(u"크롬을 실행할 수 없습니다: "_s + chrome);
}

void ProfilesController::_open_next_naver_profile_for_login()
{
    // The login Chrome and the automated one cannot share a profile folder, and closing
    // the poster under a running post would break it: refuse while the worker is busy.
    if (runner_.busy()) {
        hooks_.info(u"안내"_s, worker_busy_message());
        return;
    }
    Cfg cfg;
    try {
        cfg = s_._cfg_from_ui();
    } catch (const std::exception &e) {
        hooks_.error(u"오류"_s, error_text(e));
        return;
    }
    // The config is forced into blog mode before the profile is put into it.
    cfg.set(u"naver_blog_mode"_s, true);
    const auto profiles =
        enabled_profiles(parse_naver_account_profiles(s_._get_naver_account_profile_text(), default_naver_profiles_root()));
    if (profiles.isEmpty()) {
        hooks_.warn(u"네이버 프로필"_s, no_enabled_profile_message());
        return;
    }
    const int n = int(profiles.size());
    // Normalises any stored index into range: -1 with 3 profiles gives 2, and the next call starts
    // at 0. The index advances before the launch, so a failed launch still moves on.
    const int at = ((s_._naver_profile_index % n) + n) % n;
    s_._naver_profile_index = (at + 1) % n;
    NaverProfile p = profiles.at(at);
    const QString name = p.name.isEmpty() ? u"기본 프로필"_s : p.name;
    put_naver_profile_into_cfg(cfg, p);
    const QString dir = cfg.text(u"user_data_dir"_s);
    try {
        runner_.close_poster_if_idle();
        s_._current_naver_profile_key.clear();
        hooks_.loading(u"네이버 프로필 로그인 창 열기: "_s + name);
        _launch_naver_profile_login_chrome(cfg, dir);
        // Emitted only after Chrome has started, and before the info box.
        emit login_opened(p.key());
        hooks_.loaded();
        hooks_.info(u"네이버 프로필"_s, login_chrome_opened_message(name, dir));
    } catch (const std::exception &e) {
        hooks_.loaded();
        log_error(u"프로필 열기 실패: "_s + error_text(e));
        hooks_.error(u"프로필 열기 실패"_s, failure_for_user(error_text(e)));
    }
}

void ProfilesController::apply_manager_text(const QString &text)
{
    s_._set_naver_account_profile_text(py_strip(text));
    const QString root = default_naver_profiles_root();
    // Reads back the stored, trimmed text and makes a folder for every parsed profile, not only
    // the enabled ones.
    for (const NaverProfile &p : parse_naver_account_profiles(s_._get_naver_account_profile_text(), root))
        QDir().mkpath(p.profile_dir); // a folder that cannot be made shows up when Chrome starts
    try {
        // Autosave errors are swallowed, so applying the text never fails on saving.
        if (autosave_)
            autosave_();
    } catch (...) {
    }
}

} // namespace brevanta
