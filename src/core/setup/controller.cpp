/*
 * Runs the set-up actions, the environment check-up and the driver download, as jobs on the shared
 * posting worker. Each action first refuses when the worker is busy. It then copies what it needs
 * from the state on the calling thread, shows a loading indicator, and posts loaded() plus the
 * result or an error back through ui_post when the job ends. Each posted callback checks a
 * QPointer first, so results are dropped once the controller is gone.
 */
#include "core/setup/controller.h"

#include "common/cancel.h"
#include "common/errors.h"
#include "common/log.h"
#include "common/text.h"
#include "core/generation/controller.h"
#include "core/profiles/profiles.h"
#include "core/regions/controller.h"
#include "core/runs/runner.h"
#include "core/state/app_state.h"
#include "posting/webdriver/driver_fetch.h"

#include <QPointer>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

// Called on the calling thread before the job is queued, so the job works only on this copy and
// never reads AppState from the worker.
CheckupInputs checkup_inputs_from_state(const AppState &s, bool online)
{
    CheckupInputs in;
    in.chrome_binary = py_strip(s.chrome_binary.get());
    in.regions_candidates = RegionController::regions_json_candidates();
    in.openai_key = py_strip(s.openai_key.get());
    in.openai_wanted = s.use_openai.get();
    in.online = online;
    in.naver_mode = s.naver_blog_mode.get();
    // xe_mode is always the opposite of naver_mode.
    in.xe_mode = !in.naver_mode;
    // With rotation on, each enabled profile is listed and an unnamed one gets a default label.
    // With rotation off, only a non-empty user_data_dir is listed; otherwise the list stays empty.
    if (s.naver_profile_rotate_on.get()) {
        const auto profiles = enabled_profiles(
            parse_naver_account_profiles(s._get_naver_account_profile_text(), default_naver_profiles_root()));
        for (const NaverProfile &p : profiles)
            in.naver_profiles.append({p.name.isEmpty() ? u"기본 프로필"_s : p.name, p.profile_dir});
    } else if (!py_strip(s.user_data_dir.get()).isEmpty()) {
        in.naver_profiles.append({u"User Data Dir"_s, py_strip(s.user_data_dir.get())});
    }
    in.xe_account = py_strip(s.user_id.get());
    // Only whether a password is set goes into the inputs, not its text.
    in.xe_password_stored = !s.user_pw.get().isEmpty();
    return in;
}

SetupController::SetupController(AppState &state, PostingRunner &runner, QObject *parent)
    : QObject(parent), s_(state), runner_(runner)
{
}

bool SetupController::refuse_when_busy()
{
    // A true result means the caller must stop; the user has already seen the busy notice.
    if (!runner_.busy())
        return false;
    hooks_.info(u"안내"_s, worker_busy_message());
    return true;
}

void SetupController::run_checkup(bool online, std::function<void(const QList<CheckLine> &)> done)
{
    if (refuse_when_busy())
        return;
    const CheckupInputs in = checkup_inputs_from_state(s_, online);
    hooks_.loading(u"점검 중…"_s);
    const QPointer<SetupController> self(this);
    runner_.run([this, self, in, done = std::move(done)] {
        QList<CheckLine> lines;
        try {
            lines = brevanta::run_checkup(in);
        } catch (const std::exception &e) {
            log_error(u"점검 실패: "_s + error_text(e));
            // On failure, done is never called; the UI only clears the loading indicator and shows
            // the error box.
            runner_.ui_post([self, why = error_text(e)] {
                if (self) {
                    self->hooks_.loaded();
                    self->hooks_.error(u"점검"_s, u"점검을 마치지 못했습니다: "_s + why);
                }
            });
            return;
        }
        // lines and done are copied into the posted lambda, so they outlive this job's stack
        // frame.
        runner_.ui_post([self, lines, done] {
            if (!self)
                return;
            self->hooks_.loaded();
            if (done)
                done(lines);
        });
    });
}

void SetupController::fetch_driver()
{
    if (refuse_when_busy())
        return;
    DriverFetchRequest req;
    req.chrome_binary = py_strip(s_.chrome_binary.get());
    hooks_.loading(u"드라이버 받기: 크롬 버전 확인 중…"_s);
    const QPointer<SetupController> self(this);
    runner_.run([this, self, req] {
        // The browser holds the old driver open: close it first (idle worker, our thread).
        runner_.close_poster();
        // Each download stage is forwarded to the UI thread as loading text; the worker does not
        // wait for it to be shown.
        const auto progress = [this, self](const DriverFetchProgress &p) {
            runner_.ui_post([self, text = p.text] {
                if (self)
                    self->hooks_.loading(text);
            });
        };
        try {
            const DriverFetchResult r = fetch_matching_driver(req, progress);
            log_info(u"드라이버 받기: "_s + driver_fetch_done_text(r));
            runner_.ui_post([self, r] {
                if (!self)
                    return;
                self->hooks_.loaded();
                self->hooks_.info(u"드라이버 받기"_s, driver_fetch_done_text(r));
                emit self->driver_fetched(r.driver_path);
            });
        } catch (const Cancelled &) {
            // Handled ahead of the general case, so a stop only sets the status line and shows no
            // error box.
            runner_.ui_post([self] {
                if (self) {
                    self->hooks_.loaded();
                    self->s_.current_status.set(u"드라이버 받기를 멈췄습니다."_s);
                }
            });
        } catch (const std::exception &e) {
            // Failures are logged as well as shown in a box, and the driver already in use is left
            // in place.
            log_error(u"드라이버 받기 실패: "_s + error_text(e));
            runner_.ui_post([self, why = error_text(e)] {
                if (self) {
                    self->hooks_.loaded();
                    self->hooks_.error(u"드라이버 받기"_s, u"드라이버를 받지 못했습니다. 지금 쓰던 드라이버는 그대로 둡니다.\n"_s + why);
                }
            });
        }
    });
}

} // namespace brevanta
