/*
 * Runs posting jobs for the window: one-time posts, the posting loop, and the opening of a Naver
 * browser before a loop. UI-thread methods build a PostPlan from the state model (region, config,
 * account profile, content snapshot) and hand the work to the runner's worker thread. There the
 * content is generated, the poster is driven through browser_step retries, each attempt is written
 * to the ledger, and UI updates go back through ui_post or ui_call. s_.running, loop_active_ and
 * loop_starting_ are the shared flags that stop and close clear. rests_ holds the accounts resting
 * after account failures and is consulted while planning.
 */
#include "core/runs/controller.h"

#include "common/app_constants.h"
#include "common/cancel.h"
#include "common/errors.h"
#include "common/failure_text.h"
#include "common/log.h"
#include "common/random.h"
#include "common/text.h"
#include "posting/ledger/ledger.h"
#include "core/state/app_state.h"
#include "core/profiles/profiles.h"
#include "core/profiles/board_map.h"
#include "core/regions/controller.h"

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

namespace brevanta {

namespace {

// Shown by a one-time post when the options cannot be prepared; the loop warns with a shorter text
// for the same case.
const QString MSG_REGION_ONLY = u"지역을 먼저 선택하세요.\n이 모드는 지역만 고정하고 나머지 옵션을 랜덤으로 생성합니다."_s;
const QString MSG_NO_REGION = u"글 지역을 먼저 선택하세요."_s;
const QString MSG_ACCOUNT = u"로그인/게시판/아이디/비번을 입력하세요."_s;
const QString STOPPED_STATUS = u"작업을 중지했습니다."_s;
// Ledger text for a stop that arrives after submission began.
const QString STOPPED_WHILE_POSTING = u"등록 중에 중지했습니다 (카페·게시판에서 글이 올라갔는지 확인하세요)."_s;

// What the user reads of a failed post: a flow's own verdict as it stands (it carries the
// site's words, which may happen to say "timeout"), anything else in plain Korean.
QString failure_shown(const std::exception &e)
{
    const QString msg = error_text(e);
    // A PostFailure's text passes through unchanged; every other error is rewritten by
    // failure_for_user.
    return dynamic_cast<const PostFailure *>(&e) ? msg : failure_for_user(msg);
}

// "등록 실패: …" once, also for a flow whose own words already begin so.
QString with_failed_prefix(const QString &text)
{
    static const QString prefix = u"등록 실패: "_s;
    // Adds the prefix only when it is absent, so a flow's own "등록 실패: …" is not doubled.
    return text.startsWith(prefix) ? text : prefix + text;
}

void remove_temp_dir(const QString &dir)
{
    // An empty path means no temporary image folder was made.
    if (!dir.isEmpty())
        QDir(dir).removeRecursively();
}

QString trace_of(const std::exception &e)
{
    // typeid's name is implementation-defined and may be mangled. It only feeds the log trace.
    return QString::fromUtf8(typeid(e).name()) + u": "_s + error_text(e);
}

} // namespace

bool xe_account_complete(const Cfg &cfg)
{
    // All four fields must be non-empty for an XE board post.
    for (const char16_t *k : {u"login_url", u"board_url", u"user_id", u"user_pw"}) {
        if (cfg.text(QString::fromUtf16(k)).isEmpty())
            return false;
    }
    return true;
}

PostingController::PostingController(AppState &state, RegionController &regions, GenerationController &generation,
                                     PostingRunner &runner, QObject *parent)
    : QObject(parent), s_(state), regions_(regions), gen_(generation), runner_(runner)
{
    // As set here, the image provider refuses the AI image option and otherwise supplies no
    // images.
    images_ = [](const Cfg &cfg, const ContentArgs &) -> ImageFiles {
        if (cfg.flag(u"ai_image_on"_s))
            throw UserError(u"AI 이미지 생성 기능을 사용할 수 없습니다."_s);
        return {};
    };
}

bool PostingController::loop_running() const { return s_.running.load(); }

// ---- small UI-thread helpers ----

bool PostingController::refuse_when_busy()
{
    // Returns true after telling the user, so each caller simply returns.
    if (!runner_.busy())
        return false;
    hooks_.info(u"안내"_s, worker_busy_message());
    return true;
}

void PostingController::set_status(const QString &text) { s_.current_status.set(text); }

void PostingController::show_warnings_status(const QStringList &warnings, bool clear_when_none)
{
    // At most two warnings are shown. With none, the status is cleared only when asked; the
    // one-time post keeps its status and the loop clears it.
    if (!warnings.isEmpty())
        set_status(u"⚠ "_s + warnings.mid(0, 2).join(u" / "_s));
    else if (clear_when_none)
        set_status(QString());
}

Cfg PostingController::_apply_naver_account_profile_to_cfg(const Cfg &cfg, bool advance)
{
    // Outside Naver mode the config is returned unchanged.
    if (!cfg.flag(u"naver_blog_mode"_s))
        return cfg;
    auto profiles =
        enabled_profiles(parse_naver_account_profiles(s_._get_naver_account_profile_text(), default_naver_profiles_root()));
    // Resting profiles are filtered out only when both continue-on-error and profile rotation are
    // on.
    if (s_.continue_on_error.get() && s_.naver_profile_rotate_on.get()) {
        // A resting profile takes no turn; with all of them resting the loop ends before this.
        const QDateTime now = clock().local_now();
        const auto still = std::remove_if(profiles.begin(), profiles.end(),
                                          [&](const NaverProfile &p) { return rests_.resting(p.key(), now); });
        // When every profile rests, nothing is erased and the full list stays, so the pick still
        // has candidates.
        if (still != profiles.begin())
            profiles.erase(still, profiles.end());
    }
    // The pick reads and updates this copy of the rotation state. Only index and last key are
    // written back; the current key is left to _switch_naver_poster_if_profile_changed.
    ProfileRotation rot{s_._naver_profile_index, s_._last_naver_profile_key, s_._current_naver_profile_key};
    const auto picked = SharedRng::instance().with([&](Rng &rng) {
        return pick_next_naver_account_profile(profiles, s_.naver_profile_rotate_on.get(),
                                               s_.naver_profile_pick_mode.get(), rot, advance, rng);
    });
    s_._naver_profile_index = rot.index;
    s_._last_naver_profile_key = rot.last_key;
    return apply_naver_account_profile_to_cfg(cfg, picked);
}

bool PostingController::all_naver_profiles_resting() const
{
    // Rests only matter with continue-on-error, so without it nothing counts as resting.
    if (!s_.continue_on_error.get())
        return false;
    const QDateTime now = clock().local_now();
    const auto profiles =
        enabled_profiles(parse_naver_account_profiles(s_._get_naver_account_profile_text(), default_naver_profiles_root()));
    if (profiles.isEmpty() || !s_.naver_profile_rotate_on.get())
        return false; // the record's own browser folder: judged by its key after the pick
    // True only when every enabled profile is resting at this moment.
    return std::all_of(profiles.begin(), profiles.end(),
                       [&](const NaverProfile &p) { return rests_.resting(p.key(), now); });
}

QStringList PostingController::resting_accounts() const { return rests_.resting_labels(clock().local_now()); }

bool PostingController::_switch_naver_poster_if_profile_changed(const Cfg &cfg)
{
    ProfileRotation rot{s_._naver_profile_index, s_._last_naver_profile_key, s_._current_naver_profile_key};
    // Each path calls this right after the profile pick, so cfg carries the picked profile. The
    // updated current key is saved for the next comparison.
    const bool needed = naver_profile_switch_needed(cfg, rot);
    s_._current_naver_profile_key = rot.current_key;
    return needed;
}

QString PostingController::_naver_category_for_region(const QString &region, const Cfg &cfg) const
{
    // The category name comes from cfg, else from the state's field. The map text follows the same
    // order.
    QString fallback = py_strip(cfg.text(u"naver_category_name"_s));
    if (fallback.isEmpty())
        fallback = py_strip(s_.naver_category_name.get());
    QString map_text = cfg.text(u"naver_region_category_map"_s);
    if (py_strip(map_text).isEmpty())
        map_text = s_._get_naver_region_category_map_text();
    return naver_category_for_region(region, s_._parse_naver_region_category_map(map_text),
                                     s_.article_region_category_by_region, fallback);
}

int PostingController::_calc_wait_seconds() const
{
    // Interval and jitter are read as text from the state and turned into seconds with the shared
    // Rng.
    return SharedRng::instance().with(
        [&](Rng &rng) { return calc_wait_seconds(s_.interval.text(), s_.jitter.text(), rng); });
}

// Runs on the UI thread. The checks run in this order: post limit, options, region, account. why
// is always set, and stays None when a plan is returned.
std::optional<PostPlan> PostingController::build_plan(PlanStop *why, bool for_loop, int count)
{
    *why = PlanStop::None;
    if (for_loop) {
        // A missing or unreadable limit reads as 0, meaning no limit. Example: limit 3 and count 3
        // gives LimitReached.
        const qint64 max_posts = s_.max_posts.try_get().value_or(0);
        if (max_posts > 0 && count >= max_posts) {
            *why = PlanStop::LimitReached;
            return std::nullopt;
        }
    }
    // A failed option preparation is reported as the region-only mode lacking its region.
    if (!gen_.prepare_options()) {
        *why = PlanStop::RegionOnlyNoRegion;
        return std::nullopt;
    }
    const ResolvedRegion resolved = regions_._resolve_region_and_profile(true);
    if (!resolved.region) {
        *why = PlanStop::NoRegion;
        return std::nullopt;
    }
    PostPlan plan;
    plan.region = *resolved.region;
    plan.cfg = s_._cfg_from_ui(); // throws UserError on a field that is not a whole number
    // A region without its own profile passes nullptr.
    AppState::_apply_profile_to_cfg(plan.cfg, resolved.profile ? &*resolved.profile : nullptr);
    plan.naver = plan.cfg.flag(u"naver_blog_mode"_s);
    // Checked before the profile pick, so a fully resting profile set ends the loop as NoAccount.
    if (plan.naver && all_naver_profiles_resting()) {
        *why = PlanStop::NoAccount;
        return std::nullopt;
    }
    if (plan.naver) {
        // advance is true, so every plan moves the profile rotation one turn.
        plan.cfg = _apply_naver_account_profile_to_cfg(plan.cfg, true);
        plan.switch_poster = _switch_naver_poster_if_profile_changed(plan.cfg);
        // Without unattended mode and without a profile mode set by the pick, the user must log in
        // by hand in the opened browser.
        plan.profile_in_use = unattended_ || plan.cfg.contains(u"_naver_profile_mode"_s);
    } else if (!xe_account_complete(plan.cfg)) {
        *why = PlanStop::MissingAccount;
        return std::nullopt;
    }
    // The check uses the account of the final cfg, after any profile was applied.
    if (s_.continue_on_error.get() && rests_.resting(account_key(plan.cfg), clock().local_now())) {
        // A Naver record resting here has no other profile to turn to; an XE region's
        // account may rest while other regions' accounts post.
        *why = plan.naver ? PlanStop::NoAccount : PlanStop::AccountResting;
        return std::nullopt;
    }
    plan.content = gen_.snapshot_for(plan.region);
    // The category is resolved last, from the final cfg and the region.
    plan.category = _naver_category_for_region(plan.region, plan.cfg);
    return plan;
}

// ---- browser steps on the worker ----

template <typename F> void PostingController::browser_step(F &&step, int tries)
{
    try {
        // Browser errors, as judged by is_browser_error_, are retried up to the given number of
        // tries.
        retry(is_browser_error_, std::forward<F>(step), tries, 0.6);
    } catch (const Cancelled &) {
        // A stop is passed on as it is, without the cancellation check below.
        throw;
    } catch (...) {
        // A step may swallow the stop and fail in its own words: the stop is the cause.
        throw_if_cancelled();
        throw;
    }
}

// Worker job for a single post. Failures end in a dialog rather than a returned state, and the
// ledger gets an entry once posting was attempted.
void PostingController::job_post_once(const PostPlan &plan)
{
    // Closing first makes the code below create a browser for the newly picked profile.
    if (plan.switch_poster)
        runner_.close_poster();
    PostContent content;
    bool submitting = false;
    try {
        if (!gen_.pipeline())
            throw UserError(u"글 생성 기능을 사용할 수 없습니다."_s);
        content = gen_.pipeline()(plan.content);
    } catch (const Cancelled &) {
        // A stop during generation only reports it; nothing reaches the ledger.
        report_stopped();
        return;
    } catch (const std::exception &e) {
        const QString msg = error_text(e);
        runner_.ui_post([this, msg] {
            hooks_.loaded();
            hooks_.error(u"글 작성 실패"_s, msg);
        });
        return;
    }
    // The content is copied into the UI task. The region is marked as used as soon as content
    // exists, even if posting then fails.
    runner_.ui_post([this, content, region = plan.region] {
        gen_.accept_content(content, region);
        hooks_.preview(content.title, content.body);
        show_warnings_status(content.warnings, false);
        regions_._touch_recent_region(region);
    });

    ImageFiles images;
    try {
        // A Naver post with no browser yet opens the portal. Without a profile in use it returns
        // before posting and leaves the browser open for the next press.
        if (plan.naver && !runner_.has_poster()) {
            PosterPort &p = runner_.create_poster(plan.cfg);
            runner_.ui_post([this] { hooks_.loading(u"네이버 열기"_s); });
            browser_step([&] { p.open_naver_home(); }, 2);
            runner_.ui_post([this] { hooks_.loaded(); });
            if (!plan.profile_in_use) {
                // The user logs in by hand in this browser and presses the button again.
                runner_.ui_post([this] {
                    hooks_.info(u"안내"_s, u"크롬에서 직접 네이버 로그인 후 카페로 이동한 다음 다시 등록을 눌러주세요."_s);
                });
                runner_.ui_post([this] { hooks_.loaded(); });
                return;
            }
        } else if (plan.naver) {
            // An existing Naver browser is reused with the new settings merged in.
            runner_.poster()->cfg().merge(plan.cfg);
        } else {
            // XE mode always starts from a fresh browser that logs in and opens the board.
            runner_.close_poster();
            PosterPort &p = runner_.create_poster(plan.cfg);
            runner_.ui_post([this] { hooks_.loading(u"새 창 열기 / 로그인"_s); });
            browser_step([&] { p.login_once(); }, 3);
            browser_step([&] { p.go_board(); }, 3);
            runner_.ui_post([this] { hooks_.loaded(); });
        }
        // An image failure here is still caught below and recorded as FAILED, but with submitting
        // still false.
        images = images_(plan.cfg, plan.content.args);
        runner_.ui_post([this] { hooks_.loading(u"글 등록 중"_s); });
        PosterPort *p = runner_.poster();
        // From here a stop is written to the ledger, since the editor may already hold the post.
        submitting = true;
        browser_step(
            [&] {
                p->post_once(content.title, content.body, plan.cfg.text(u"top_image_dir"_s),
                             plan.cfg.text(u"extra_image_dir"_s), images.top, images.extra, plan.category);
            },
            2);
        const bool dry = plan.cfg.flag(u"DRY_RUN"_s);
        // A dry run is recorded as DRY_RUN along with the poster's article URL.
        record_post_attempt(plan.cfg, plan.region, content.title, plan.category,
                            dry ? ledger_outcome::DRY_RUN : ledger_outcome::PUBLISHED, {}, p->article_url());
        const QString text = (dry ? u"드라이런 완료(미제출)\n["_s : u"등록 완료\n["_s) + plan.region + u"]\n제목: "_s
                             + content.title;
        runner_.ui_post([this, text] {
            emit attempt_recorded();
            hooks_.loaded();
            hooks_.info(u"완료"_s, text);
        });
    } catch (const Cancelled &) {
        // A stop in the middle of the editor may or may not have left a post behind: the
        // ledger says so rather than staying silent about the attempt.
        if (submitting)
            record_post_attempt(plan.cfg, plan.region, content.title, plan.category, ledger_outcome::FAILED,
                                STOPPED_WHILE_POSTING);
        report_stopped();
    } catch (const std::exception &e) {
        const QString msg = error_text(e);
        const QString shown = failure_shown(e);
        // The ledger and log keep the raw message; the user sees the friendlier text.
        record_post_attempt(plan.cfg, plan.region, content.title, plan.category, ledger_outcome::FAILED, msg);
        log_error(with_failed_prefix(msg), trace_of(e));
        if (runner_.poster())
            runner_.poster()->dump_debug(u"post_fail"_s);
        runner_.ui_post([this, shown, region = plan.region] {
            hooks_.loaded();
            hooks_.error(u"오류"_s, with_failed_prefix(shown));
            hooks_.notice(RunNotice::PostFailed, u"등록 실패"_s, shown + u" ("_s + region + u')');
            emit attempt_recorded();
        });
    }
    // Runs after success and after every caught failure. It is skipped only by the manual-login
    // return above.
    remove_temp_dir(images.temp_dir);
    runner_.ui_post([this] { hooks_.loaded(); });
    // The XE browser is closed after each post; the Naver browser stays open.
    if (!plan.naver)
        runner_.close_poster();
}

// One loop attempt on the worker. It returns its outcome rather than showing dialogs, so job_loop
// decides whether to retry, rest the account or end the run.
PostingController::Attempt PostingController::attempt_loop_post(const PostPlan &plan, const PostContent &content)
{
    Attempt out;
    ImageFiles images;
    bool submitting = false;
    bool login_step = false;
    try {
        if (plan.naver && !runner_.has_poster()) {
            PosterPort &p = runner_.create_poster(plan.cfg);
            runner_.ui_post([this] { hooks_.loading(u"네이버 열기"_s); });
            browser_step([&] { p.open_naver_home(); }, 2);
            // With no profile in use the attempt fails as a UserError, and the loop counts it like
            // any other failure.
            if (!plan.profile_in_use)
                throw UserError(u"크롬에서 직접 로그인하고 네이버 카페로 이동한 뒤 다시 등록 반복 시작을 눌러주세요."_s);
        } else if (plan.naver) {
            runner_.poster()->cfg().merge(plan.cfg);
        } else {
            runner_.close_poster();
            PosterPort &p = runner_.create_poster(plan.cfg);
            const QString label = u"새 창 열기 / 로그인 ("_s + plan.region + u')';
            runner_.ui_post([this, label] { hooks_.loading(label); });
            // login_step is true only while login_once runs. A go_board failure is therefore not
            // classified as a login failure.
            login_step = true;
            browser_step([&] { p.login_once(); }, 3);
            login_step = false;
            browser_step([&] { p.go_board(); }, 3);
            runner_.ui_post([this] { hooks_.loaded(); });
        }
        const QString label = u"등록 중 ("_s + plan.region + u')';
        runner_.ui_post([this, label] { hooks_.loading(label); });
        images = images_(plan.cfg, plan.content.args);
        PosterPort *p = runner_.poster();
        submitting = true;
        browser_step(
            [&] {
                p->post_once(content.title, content.body, plan.cfg.text(u"top_image_dir"_s),
                             plan.cfg.text(u"extra_image_dir"_s), images.top, images.extra, plan.category);
            },
            2);
        record_post_attempt(plan.cfg, plan.region, content.title, plan.category,
                            plan.cfg.flag(u"DRY_RUN"_s) ? ledger_outcome::DRY_RUN : ledger_outcome::PUBLISHED, {},
                            p->article_url());
        out.state = Attempt::State::Published;
    } catch (const Cancelled &) {
        if (submitting)
            record_post_attempt(plan.cfg, plan.region, content.title, plan.category, ledger_outcome::FAILED,
                                STOPPED_WHILE_POSTING);
        // A stop before submission leaves no ledger entry.
        out.state = Attempt::State::Stopped;
    } catch (const std::exception &e) {
        out.message = error_text(e);
        out.shown = failure_shown(e);
        // The failure kind drives the loop's choice between a retry, an account rest or a plain
        // failure.
        out.kind = classify_post_failure(e, login_step, is_browser_error_);
        record_post_attempt(plan.cfg, plan.region, content.title, plan.category, ledger_outcome::FAILED,
                            out.message);
        log_error(u"[ERR] "_s + with_failed_prefix(out.message), trace_of(e));
        if (runner_.poster())
            runner_.poster()->dump_debug(u"post_fail_loop"_s);
    }
    remove_temp_dir(images.temp_dir);
    // Posted for every outcome, including a stop. It clears the status and lets listeners refresh
    // after each attempt.
    runner_.ui_post([this] {
        hooks_.loaded();
        set_status(QString());
        emit attempt_recorded();
    });
    if (!plan.naver)
        runner_.close_poster();
    return out;
}

// Worker body of the posting loop. count counts published posts. xe_failures_in_row grows only for
// XE failures without continue-on-error. failures_in_row grows only with continue-on-error.
// resting_skips counts consecutive turns passed over for a resting account.
void PostingController::job_loop()
{
    int count = 0;
    int xe_failures_in_row = 0;
    int failures_in_row = 0;
    int resting_skips = 0;
    published_ = 0;
    failed_ = 0;
    bool stays_open = false;
    bool keep_going = false;
    RunSummary summary;
    try {
        // The mode flags are read once, on the UI thread. A Naver run keeps its browser open when
        // the loop ends.
        std::tie(stays_open, keep_going, summary.dry_run) = runner_.ui_call<std::tuple<bool, bool, bool>>([this] {
            const Cfg cfg = s_._cfg_from_ui();
            return std::tuple{cfg.flag(u"naver_blog_mode"_s), s_.continue_on_error.get(), cfg.flag(u"DRY_RUN"_s)};
        });
        while (s_.running.load()) {
            using Built = std::pair<std::optional<PostPlan>, PlanStop>;
            // Each plan is built on the UI thread, where its warning dialogs are shown.
            auto [plan, why] = runner_.ui_call<Built>([this, count]() -> Built {
                PlanStop why = PlanStop::None;
                auto p = build_plan(&why, true, count);
                if (why == PlanStop::RegionOnlyNoRegion)
                    hooks_.warn(u"확인"_s, u"지역을 먼저 선택하세요."_s);
                else if (why == PlanStop::NoRegion)
                    hooks_.warn(u"확인"_s, MSG_NO_REGION);
                else if (why == PlanStop::MissingAccount)
                    hooks_.warn(u"확인"_s, MSG_ACCOUNT);
                return {std::move(p), why};
            });
            if (!plan) {
                // An XE region whose account rests gives its turn to the next region; once
                // every region was passed over in a row, no account is left.
                const int regions = runner_.ui_call<int>([this] { return int(s_.selected_article_regions.size()); });
                // The skip allowance is the region count plus one. Example: 3 regions allow 4
                // skips in a row and the fifth ends the run. With no regions, max() still allows
                // 2.
                if (why == PlanStop::AccountResting && ++resting_skips <= std::max(regions, 1) + 1)
                    continue;
                // Other stops, such as the post limit or a missing region, end the run with an
                // empty reason.
                if (why == PlanStop::AccountResting || why == PlanStop::NoAccount)
                    summary.reason = u"게시할 수 있는 계정이 없습니다"_s;
                break;
            }
            resting_skips = 0;
            if (plan->switch_poster)
                runner_.close_poster();
            // Once any Naver plan ran, the browser is left open at the end of the run.
            if (plan->naver)
                stays_open = true;

            PostContent content;
            try {
                if (!gen_.pipeline())
                    throw UserError(u"글 생성 기능을 사용할 수 없습니다."_s);
                content = gen_.pipeline()(plan->content);
            } catch (const Cancelled &) {
                // A stop during generation ends the run; the reason is filled in as "정지" after the
                // loop.
                break;
            } catch (const std::exception &e) {
                const QString msg = error_text(e);
                log_error(u"[ERR] OpenAI 글 작성 실패: "_s + msg, trace_of(e));
                runner_.ui_post([this, msg] { hooks_.error(u"글 작성 실패"_s, msg); });
                summary.reason = u"글 작성 실패"_s;
                break;
            }
            runner_.ui_post([this, content, region = plan->region] {
                gen_.accept_content(content, region);
                hooks_.preview(content.title, content.body);
                // Passing true clears an old status when this content has no warnings.
                show_warnings_status(content.warnings, true);
                regions_._touch_recent_region(region);
            });

            bool end_run = false;
            // A Passing failure on the first attempt is retried once, after a pause with a fresh
            // browser. Every other outcome leaves this inner loop.
            for (int attempt = 1;; ++attempt) {
                const Attempt a = attempt_loop_post(*plan, content);
                if (a.state == Attempt::State::Published) {
                    ++count;
                    // published_ mirrors count so the summary can read it after the loop.
                    published_ = count;
                    xe_failures_in_row = 0;
                    failures_in_row = 0;
                    break;
                }
                if (a.state == Attempt::State::Stopped) {
                    end_run = true;
                    break;
                }
                // Every failed attempt counts, including one that is then retried.
                ++failed_;
                const QString reason = a.shown;
                const QString account = account_label(plan->cfg);
                runner_.ui_post([this, reason, region = plan->region, kind = a.kind] {
                    hooks_.notice(RunNotice::PostFailed, u"등록 실패"_s,
                                  reason + u" ("_s + region + u", "_s + failure_kind_label(kind) + u')');
                });
                // Without continue-on-error, a Naver failure ends the run. An XE failure is
                // counted and the next region's plan follows.
                if (!keep_going) {
                    if (plan->naver) {
                        runner_.ui_post([this, reason] { hooks_.error(u"등록 실패"_s, reason); });
                        summary.reason = u"등록 실패"_s;
                        end_run = true;
                    } else {
                        ++xe_failures_in_row;
                    }
                    break;
                }
                if (a.kind == PostFailureKind::Passing && attempt == 1) {
                    // A fresh browser after a pause: a dropped connection or a crashed tab
                    // rarely outlives a short wait.
                    runner_.close_poster();
                    const int pause = int(std::lround(passing_retry_pause_s_));
                    runner_.ui_post([this, pause] {
                        set_status(u"⚠ 연결 문제: %1초 뒤 한 번 더 시도합니다."_s.arg(pause));
                    });
                    runner_.sleep_while(passing_retry_pause_s_);
                    // A stop during the pause throws Cancelled, which the outer handler catches
                    // before the clean-up.
                    throw_if_cancelled();
                    if (!s_.running.load()) {
                        end_run = true;
                        break;
                    }
                    continue;
                }
                ++failures_in_row;
                // Account failures rest the account, registered on the UI thread. A Limit failure
                // rests until tomorrow, any other until the user logs in again.
                if (is_account_failure(a.kind)) {
                    const QString key = account_key(plan->cfg);
                    runner_.ui_call_void([this, key, account, kind = a.kind] {
                        rests_.rest(key, account, kind, clock().local_now());
                        const QString until = kind == PostFailureKind::Limit ? u"내일까지"_s : u"다시 로그인할 때까지"_s;
                        hooks_.notice(RunNotice::AccountRested, u"계정 쉼"_s,
                                      u"%1: %2 — %3 쉽니다."_s.arg(account, failure_kind_label(kind), until));
                        emit attempt_recorded();
                    });
                    if (plan->naver)
                        runner_.close_poster(); // the next profile starts its own browser
                }
                break;
            }
            if (end_run)
                break;
            // A limit of 0 or less turns this check off.
            if (max_xe_failures_in_row_ > 0 && xe_failures_in_row >= max_xe_failures_in_row_) {
                summary.reason = u"연속 %1회 실패"_s.arg(xe_failures_in_row);
                break;
            }
            if (keep_going && failures_in_row >= FAILURES_IN_ROW_TO_END) {
                summary.reason = u"연속 %1회 실패"_s.arg(failures_in_row);
                break;
            }

            // No wait after the last post of a limited run: nothing follows it.
            const int wait_s = runner_.ui_call<int>([this, count] {
                const qint64 max_posts = s_.max_posts.try_get().value_or(0);
                // -1 signals that the post limit is reached. Example: limit 5 and count 5 ends the
                // run without a wait.
                return max_posts > 0 && count >= max_posts ? -1 : _calc_wait_seconds();
            });
            if (wait_s < 0)
                break;
            // The wait is measured on the monotonic clock. Each round re-checks the running flag
            // and sleeps at most one second while updating the countdown.
            const double started = clock().monotonic_s();
            for (;;) {
                const double elapsed = clock().monotonic_s() - started;
                if (!s_.running.load() || elapsed >= wait_s)
                    break;
                // Truncated to whole seconds, e.g. 12.7 s shows 12.
                const int left = int(wait_s - elapsed);
                runner_.ui_post([this, left] { set_status(u"⏳ 다음 작업까지 남은 시간: %1s"_s.arg(left)); });
                runner_.sleep_while(std::min(1.0, wait_s - elapsed));
            }
            runner_.ui_post([this] { set_status(QString()); });
        }
    } catch (const JobAborted &) {
        // Stop or close while waiting for the window: the clean-up below still runs.
    } catch (const Cancelled &) {
        // "정지" during a wait: the same clean-up.
    } catch (const std::exception &e) {
        // Any other error is printed to stderr only; the clean-up below still runs.
        std::fprintf(stderr, "%s\n", error_text(e).toUtf8().constData());
    }
    // Read before being cleared. It is false only when stop or close cleared it, and a run ending
    // on its own leaves it true.
    const bool stopped_by_user = !s_.running.load();
    s_.running = false;
    if (!stays_open)
        runner_.close_poster();
    loop_active_ = false;
    summary.published = published_.load();
    summary.failed = failed_.load();
    if (summary.reason.isEmpty() && stopped_by_user)
        summary.reason = u"정지"_s;
    // The summary is copied into the UI task; the resting count is taken there, on the UI thread.
    runner_.ui_post([this, summary, keep_going]() mutable {
        summary.resting = rests_.count(clock().local_now());
        last_summary_ = summary;
        hooks_.notice(RunNotice::RunEnded, u"등록 반복 종료"_s, summary.text());
        // The summary stays in the status only with continue-on-error.
        if (keep_going)
            set_status(summary.text());
        hooks_.run_controls();
        emit loop_finished();
    });
}

// ---- window actions ----

void PostingController::_post_once()
{
    if (refuse_when_busy())
        return;
    PlanStop why = PlanStop::None;
    std::optional<PostPlan> plan;
    try {
        // Can throw UserError when a number field is invalid; that shows an error instead of a
        // warning.
        plan = build_plan(&why, false, 0);
    } catch (const std::exception &e) {
        hooks_.error(u"오류"_s, error_text(e));
        return;
    }
    if (!plan) {
        if (why == PlanStop::RegionOnlyNoRegion)
            hooks_.warn(u"확인"_s, MSG_REGION_ONLY);
        else if (why == PlanStop::NoRegion)
            hooks_.warn(u"확인"_s, MSG_NO_REGION);
        else if (why == PlanStop::MissingAccount)
            hooks_.warn(u"확인"_s, MSG_ACCOUNT);
        return;
    }
    hooks_.loading(u"글 생성 중"_s);
    // The plan is copied into the job. run returns false when the worker cannot take it.
    if (!runner_.run([this, p = *plan] { job_post_once(p); })) {
        hooks_.loaded();
        hooks_.info(u"안내"_s, worker_busy_message());
    }
}

void PostingController::start_loop_job(std::function<void()> before_loop)
{
    // Set before queuing, so job_loop's while condition holds when the job starts.
    s_.running = true;
    loop_active_ = true;
    hooks_.run_controls();
    const bool queued = runner_.run(
        [this, before_loop = std::move(before_loop)] {
            // before_loop runs on the worker before the loop, e.g. to prepare the browser.
            if (before_loop)
                before_loop();
            job_loop();
        },
        &s_.running);
    // An unqueued job undoes the flags and still emits loop_finished, so listeners see an end.
    if (!queued) {
        s_.running = false;
        loop_active_ = false;
        hooks_.run_controls();
        hooks_.info(u"안내"_s, worker_busy_message());
        emit loop_finished();
    }
}

// In Naver mode this only opens the portal for a manual login. In XE mode it starts the loop after
// checking the account.
void PostingController::handle_start()
{
    if (s_.running.load())
        return;
    if (refuse_when_busy())
        return;
    Cfg cfg;
    try {
        cfg = s_._cfg_from_ui();
    } catch (const std::exception &e) {
        hooks_.error(u"오류"_s, error_text(e));
        return;
    }
    // Clearing these rests lets accounts that failed their login post again.
    rests_.clear_until_login(); // a new start: the user may have logged in meanwhile
    if (cfg.flag(u"naver_blog_mode"_s)) {
        cfg = _apply_naver_account_profile_to_cfg(cfg, true);
        const bool switch_poster = _switch_naver_poster_if_profile_changed(cfg);
        hooks_.loading(u"네이버 열기"_s);
        // Opens or reuses the browser on the worker and then asks the user to log in and start the
        // current-browser loop.
        runner_.run([this, cfg, switch_poster] {
            if (switch_poster)
                runner_.close_poster();
            try {
                if (!runner_.has_poster())
                    runner_.create_poster(cfg);
                else
                    runner_.poster()->cfg().merge(cfg);
                PosterPort *p = runner_.poster();
                browser_step([&] { p->open_naver_home(); }, 2);
                runner_.ui_post([this] {
                    set_status(u"크롬에서 직접 로그인하고 네이버 카페로 이동한 뒤 '현재 브라우저로 등록 반복 시작'을 누르세요."_s);
                });
            } catch (const Cancelled &) {
                report_stopped();
            } catch (const std::exception &e) {
                const QString msg = error_text(e);
                log_error(u"네이버 시작 실패: "_s + msg, trace_of(e));
                runner_.ui_post([this, msg] {
                    hooks_.error(u"오류"_s, u"네이버 시작 실패: "_s + failure_for_user(msg));
                });
            }
            runner_.ui_post([this] {
                hooks_.loaded();
                hooks_.run_controls();
            });
        });
        return;
    }
    // XE board mode: this takes a turn of the region rotation, as the start button always did.
    const ResolvedRegion resolved = regions_._resolve_region_and_profile(false, false);
    AppState::_apply_profile_to_cfg(cfg, resolved.profile ? &*resolved.profile : nullptr);
    if (!xe_account_complete(cfg)) {
        hooks_.warn(u"확인"_s, MSG_ACCOUNT);
        return;
    }
    // Runs on the worker before the loop.
    start_loop_job([this, cfg] {
        runner_.close_poster();
        runner_.create_poster(cfg); // the first XE post replaces it by its own
    });
}

void PostingController::handle_register_loop()
{
    // loop_starting_ blocks a second press while the portal is still opening.
    if (s_.running.load() || loop_starting_)
        return;
    if (refuse_when_busy())
        return;
    Cfg cfg;
    try {
        cfg = s_._cfg_from_ui();
    } catch (const std::exception &e) {
        hooks_.error(u"오류"_s, error_text(e));
        return;
    }
    rests_.clear_until_login(); // a new start: the user may have logged in meanwhile
    if (!cfg.flag(u"naver_blog_mode"_s)) {
        start_loop_job({});
        return;
    }
    cfg = _apply_naver_account_profile_to_cfg(cfg, true);
    const bool switch_poster = _switch_naver_poster_if_profile_changed(cfg);
    const bool profile_in_use = unattended_ || cfg.contains(u"_naver_profile_mode"_s);
    // An open browser that needs no profile switch takes the new settings and the loop starts
    // right away.
    if (runner_.has_poster() && !switch_poster) {
        start_loop_job([this, cfg] { runner_.poster()->cfg().merge(cfg); });
        return;
    }
    // No browser yet: open the portal first; the loop starts only with a profile in use.
    hooks_.loading(u"네이버 열기"_s);
    // Set before queuing; handle_stop clears it to cancel the pending start.
    loop_starting_ = true;
    const bool queued = runner_.run([this, cfg, switch_poster, profile_in_use] {
        if (switch_poster)
            runner_.close_poster();
        try {
            PosterPort &p = runner_.create_poster(cfg);
            browser_step([&] { p.open_naver_home(); }, 2);
        } catch (const Cancelled &) {
            runner_.ui_post([this] {
                loop_starting_ = false;
                hooks_.loaded();
                set_status(STOPPED_STATUS);
                emit loop_finished(); // the loop never started
            });
            return;
        } catch (const std::exception &e) {
            const QString msg = error_text(e);
            log_error(u"네이버 시작 실패: "_s + msg, trace_of(e));
            runner_.ui_post([this, msg] {
                loop_starting_ = false;
                hooks_.loaded();
                hooks_.error(u"오류"_s, failure_for_user(msg));
                emit loop_finished(); // the loop never started
            });
            return;
        }
        runner_.ui_post([this, profile_in_use] {
            // Cleared by handle_stop or on_close, so false here means a stop came while the portal
            // opened.
            const bool stopped = !loop_starting_;
            loop_starting_ = false;
            hooks_.loaded();
            if (stopped) { // "정지" while the portal opened
                emit loop_finished();
                return;
            }
            if (!profile_in_use) {
                hooks_.info(u"안내"_s, u"열린 크롬에서 직접 로그인하고 네이버 카페로 이동한 뒤 다시 등록 반복 시작을 눌러주세요."_s);
                emit loop_finished();
                return;
            }
            // This runs while the opening job is still returning on the worker: let it end
            // (it has nothing left to do) so the loop is not refused as a second job.
            runner_.wait_idle(2000);
            // Starts the loop from the UI thread after the opening job has finished.
            start_loop_job({});
        });
    });
    if (!queued) {
        loop_starting_ = false;
        hooks_.loaded();
        hooks_.info(u"안내"_s, worker_busy_message());
        emit loop_finished();
    }
}

void PostingController::handle_stop()
{
    // Clearing this keeps a pending portal opening from starting the loop.
    loop_starting_ = false;
    s_.running = false;
    // Whatever runs (a one-time post, a generation, the loop or its start) ends at its next
    // wait; an OpenAI or driver request is aborted at once.
    runner_.request_stop();
    // Waits at most 2000 ms for the running job to end.
    if (runner_.busy())
        runner_.wait_idle(2000);
    hooks_.run_controls();
}

void PostingController::report_stopped()
{
    // Posted to the UI thread, so the worker can call it.
    runner_.ui_post([this] {
        hooks_.loaded();
        set_status(STOPPED_STATUS);
    });
}

void PostingController::on_close()
{
    try {
        if (autosave_)
            autosave_();
    } catch (...) {
    }
    loop_starting_ = false;
    s_.running = false;
    // The whole close stays within CLOSE_BUDGET_MS: a job still running after that, or a
    // browser slow to quit, is left to the runner's shutdown, which ends the drivers and
    // their browsers.
    QElapsedTimer t;
    t.start();
    // Remaining budget is CLOSE_BUDGET_MS minus elapsed time, clamped at 0, so later waits never
    // get a negative timeout.
    const auto left_ms = [&t] { return int(std::max<qint64>(0, CLOSE_BUDGET_MS - t.elapsed())); };
    runner_.begin_close();
    if (runner_.busy())
        runner_.wait_idle(left_ms());
    // The browser is closed only if the worker became idle within the remaining time.
    runner_.close_poster_if_idle(left_ms());
}

} // namespace brevanta
