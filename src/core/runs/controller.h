#pragma once
// The posting runs: one post on request and the repeat loop. The UI-thread half lives here
// (reading the window's state, building each post's plan, showing outcomes); every browser
// step and every generation runs as a job of the one posting worker (PostingRunner), so the
// window stays responsive. Outcomes, messages and the order of steps follow the one-time
// post and the loop as the user knows them.

#include "common/cfg.h"
#include "core/generation/controller.h"
#include "core/runs/failures.h"
#include "core/runs/retry.h"
#include "core/runs/runner.h"
#include "core/ui_hooks.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

namespace brevanta {

class AppState;
class RegionController;

// AI pictures of one post; temp_dir is removed after the post.
struct ImageFiles {
    QStringList top, extra;
    QString temp_dir;
};
// Runs on the worker: `_prepare_ai_images_for_post` for this record and content.
using ImagePreparer = std::function<ImageFiles(const Cfg &, const ContentArgs &)>;

// Everything one post needs, read on the UI thread.
struct PostPlan {
    QString region;
    Cfg cfg;
    bool naver = false;
    bool profile_in_use = false;
    bool switch_poster = false; // the record names another account profile than the poster's
    QString category;           // cafe board address for the region
    ContentSnapshot content;
};

class PostingController final : public QObject {
    Q_OBJECT
public:
    PostingController(AppState &state, RegionController &regions, GenerationController &generation,
                      PostingRunner &runner, QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(PostingController)

    void set_hooks(UiHooks hooks) { hooks_ = std::move(hooks); }
    void set_browser_error_test(BrowserErrorTest t) { is_browser_error_ = std::move(t); }
    void set_image_preparer(ImagePreparer p) { images_ = std::move(p); }
    // `_autosave_default_config`, run first on close.
    void set_autosave(std::function<void()> fn) { autosave_ = std::move(fn); }

    // ---- window actions ----
    void _post_once();
    void handle_start();
    void handle_register_loop();
    // Stops whatever runs (one-time post, generation, loop start, loop) within about 1 s.
    void handle_stop();
    // Returns when the window may be destroyed (at most CLOSE_BUDGET_MS).
    static constexpr int CLOSE_BUDGET_MS = 1500;
    void on_close();

    // For brevanta-cli: Naver posts go ahead in the started browser without the pause for a
    // hand login, and the loop ends after this many failed XE posts in a row (0: never).
    void set_unattended(bool on, int max_xe_failures_in_row)
    {
        unattended_ = on;
        max_xe_failures_in_row_ = max_xe_failures_in_row;
    }
    // Posts published (or filled, in dry-run mode) by the last loop run.
    int published_count() const { return published_.load(); }
    // Failed attempts of the last loop run (each has its ledger line).
    int failed_count() const { return failed_.load(); }
    // How the last loop run ended (UI thread).
    const RunSummary &last_summary() const { return last_summary_; }

    // ---- going on after errors ("오류가 나도 다른 계정으로 계속") ----
    // Accounts resting now (UI thread).
    QStringList resting_accounts() const;
    // The user opened this Naver profile for a login: it may post again.
    void account_logged_in(const QString &profile_key) { rests_.clear_until_login(profile_key); }
    // Pause before the second try after a passing fault.
    void set_passing_retry_pause(double seconds) { passing_retry_pause_s_ = seconds; }
    static constexpr int FAILURES_IN_ROW_TO_END = 3;

    bool loop_running() const;
    // Between "등록 반복 시작" in Naver mode without a browser and the loop's start: the
    // portal opens on the worker first. Stop cancels the start.
    bool loop_starting() const { return loop_starting_; }
    bool worker_busy() const { return runner_.busy(); }

    // ---- pieces shared with the CLI and tests ----
    Cfg _apply_naver_account_profile_to_cfg(const Cfg &cfg, bool advance);
    // True when the open poster must be closed for cfg's profile (records the new one).
    bool _switch_naver_poster_if_profile_changed(const Cfg &cfg);
    QString _naver_category_for_region(const QString &region, const Cfg &cfg) const;
    int _calc_wait_seconds() const;

private:
    enum class PlanStop { None, RegionOnlyNoRegion, NoRegion, MissingAccount, LimitReached, NoAccount, AccountResting };
    struct Attempt {
        enum class State { Published, Failed, Stopped } state = State::Failed;
        QString message;
        QString shown; // the message as the user reads it
        PostFailureKind kind = PostFailureKind::Post;
    };
    std::optional<PostPlan> build_plan(PlanStop *why, bool for_loop, int count);
    bool refuse_when_busy();
    void set_status(const QString &text);
    // Worker side: the job was stopped; clears the indicator and says so in the status line.
    void report_stopped();
    void show_warnings_status(const QStringList &warnings, bool clear_when_none);

    // Worker side.
    void job_post_once(const PostPlan &plan);
    void job_loop();
    Attempt attempt_loop_post(const PostPlan &plan, const PostContent &content);
    // Going on after errors and every enabled Naver profile rests (UI thread).
    bool all_naver_profiles_resting() const;
    void start_loop_job(std::function<void()> before_loop);
    template <typename F> void browser_step(F &&step, int tries);

    AppState &s_;
    RegionController &regions_;
    GenerationController &gen_;
    PostingRunner &runner_;
    UiHooks hooks_;
    BrowserErrorTest is_browser_error_;
    ImagePreparer images_;
    std::function<void()> autosave_;
    std::atomic<bool> loop_active_{false};
    std::atomic<int> published_{0};
    std::atomic<int> failed_{0};
    AccountRests rests_;     // UI thread only
    RunSummary last_summary_; // UI thread only
    double passing_retry_pause_s_ = 20;
    bool unattended_ = false;
    bool loop_starting_ = false; // UI thread only
    int max_xe_failures_in_row_ = 0;

signals:
    // The loop has ended and cleaned up (emitted on the UI thread).
    void loop_finished();
    // A posting attempt got its ledger line or an account began to rest (UI thread).
    void attempt_recorded();
};

// The account fields an XE post needs.
bool xe_account_complete(const Cfg &cfg);

} // namespace brevanta
