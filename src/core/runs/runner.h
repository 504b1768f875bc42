#pragma once
// The one posting worker: a QObject on its own QThread that runs every browser step and
// every generation, one job at a time, and owns the poster. Jobs read the window's state
// only through the UI thread (ui_call), and every window effect goes back there (ui_post).
//
// Stopping never deadlocks: a job waiting for the UI thread gives up as soon as its abort
// condition holds (the loop's running flag cleared, or the window closing), so the UI
// thread may block for a bounded wait on the worker without serving its requests.

#include "common/cfg.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace brevanta {

// What the runs need from the poster (XePoster in the program, fakes in tests).
class PosterPort {
public:
    virtual ~PosterPort() = default;
    virtual Cfg &cfg() = 0; // the poster's own record; later records are merged in
    virtual void open_naver_home() = 0;
    virtual void login_once() = 0;
    virtual void go_board() = 0;
    virtual void post_once(const QString &title, const QString &body, const QString &top_image_dir,
                           const QString &extra_image_dir, const QStringList &top_image_files,
                           const QStringList &extra_image_files, const std::optional<QString> &category) = 0;
    virtual void dump_debug(const QString &prefix) noexcept = 0;
    // The article the last post_once published, when the page showed its address.
    virtual QString article_url() const { return {}; }
    virtual void close() noexcept = 0;
};
using PosterFactory = std::function<std::unique_ptr<PosterPort>(const Cfg &)>;

// A job gave up because its abort condition held while it waited for the UI thread.
struct JobAborted final : std::exception {
    const char *what() const noexcept override { return "job aborted"; }
};

class PostingRunner final : public QObject {
    Q_OBJECT
signals:
    // A job started or ended (emitted on the thread where that happened; connect queued or
    // auto to reach the window).
    void busy_changed();

public:
    explicit PostingRunner(PosterFactory factory, QObject *parent = nullptr);
    ~PostingRunner() override;
    Q_DISABLE_COPY_MOVE(PostingRunner)

    // ---- UI thread ----
    bool busy() const { return busy_.load(); }
    // Queues a job on the worker; false (nothing queued) while another job runs.
    // abort_flag: the job's waits end once this flag is cleared (the loop's running flag);
    // nullptr for one-time jobs, which abort only when the window closes.
    bool run(std::function<void()> job, const std::atomic<bool> *abort_flag = nullptr);
    // Waits at most timeout_ms for the current job to end, without serving the UI queue.
    bool wait_idle(int timeout_ms);
    // Wakes a job sleeping in sleep_while (stop pressed).
    void wake();
    // "정지": the current job ends at its next wait (browser steps) or at once (HTTP
    // transfers, OpenAI included) by throwing Cancelled on the worker. No effect when idle.
    void request_stop();
    // Window closing: every wait of the worker gives up from now on.
    void begin_close()
    {
        closing_ = true;
        request_stop();
    }
    // Closes the poster's browser on the worker when it is idle (on close), waiting at most
    // timeout_ms for it; false when busy or not closed within that time.
    bool close_poster_if_idle(int timeout_ms = 5000);
    // Ends the worker thread; false when a job is still running after timeout_ms, in which
    // case the owner must not delete the runner (the job still uses it).
    bool shutdown(int timeout_ms);

    // ---- worker thread (inside a job) ----
    // Runs fn on the UI thread and returns its result; rethrows its exception here.
    // Throws JobAborted when the job's abort condition holds before the UI answered.
    template <typename T> T ui_call(std::function<T()> fn);
    void ui_call_void(std::function<void()> fn);
    // Runs fn on the UI thread later; never waits.
    void ui_post(std::function<void()> fn);
    bool aborted() const;
    // Sleeps up to seconds, returning early when woken or aborted.
    void sleep_while(double seconds);

    // The poster, touched only by the worker (or by the UI thread while the worker is idle).
    PosterPort *poster() { return poster_.get(); }
    bool has_poster() const { return has_poster_.load(); }
    PosterPort &create_poster(const Cfg &cfg);
    // `_close_poster_for_fresh_start`: closes the browser (failures ignored), forgets the poster.
    void close_poster();

private:
    void finish_job();

    PosterFactory factory_;
    QThread *thread_ = nullptr; // leaked on purpose when a step never returns at exit
    QObject *ctx_ = nullptr; // lives on thread_
    std::unique_ptr<PosterPort> poster_;
    std::atomic<bool> has_poster_{false};
    std::atomic<bool> busy_{false};
    std::atomic<bool> closing_{false};
    std::atomic<bool> stop_{false}; // the current job's stop flag (common/cancel.h)
    const std::atomic<bool> *abort_flag_ = nullptr;
    mutable std::mutex mu_;
    std::condition_variable cv_;
    bool wake_ = false;
};

// ---- template ----

namespace detail {
struct UiReply {
    std::mutex mu;
    std::condition_variable cv;
    bool done = false;
    bool cancelled = false;
    std::exception_ptr error;
};
void post_to_ui(QObject *ui_context, std::function<void()> fn);
void wait_reply(const PostingRunner &runner, UiReply &reply);
} // namespace detail

template <typename T> T PostingRunner::ui_call(std::function<T()> fn)
{
    auto reply = std::make_shared<detail::UiReply>();
    auto value = std::make_shared<std::optional<T>>();
    detail::post_to_ui(this, [reply, value, fn = std::move(fn)] {
        {
            std::lock_guard<std::mutex> g(reply->mu);
            if (reply->cancelled)
                return; // the worker stopped waiting: nothing runs for it any more
        }
        try {
            *value = fn();
        } catch (...) {
            reply->error = std::current_exception();
        }
        std::lock_guard<std::mutex> g(reply->mu);
        reply->done = true;
        reply->cv.notify_all();
    });
    detail::wait_reply(*this, *reply);
    if (reply->error)
        std::rethrow_exception(reply->error);
    return std::move(**value);
}

} // namespace brevanta
