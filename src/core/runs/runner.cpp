#include "core/runs/runner.h"

#include "common/cancel.h"
#include "posting/webdriver/chromedriver.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>

namespace brevanta {

namespace detail {

void post_to_ui(QObject *ui_context, std::function<void()> fn)
{
    QMetaObject::invokeMethod(ui_context, std::move(fn), Qt::QueuedConnection);
}

void wait_reply(const PostingRunner &runner, UiReply &reply)
{
    std::unique_lock<std::mutex> lk(reply.mu);
    while (!reply.done) {
        if (runner.aborted()) {
            reply.cancelled = true;
            throw JobAborted();
        }
        reply.cv.wait_for(lk, std::chrono::milliseconds(50));
    }
}

} // namespace detail

PostingRunner::PostingRunner(PosterFactory factory, QObject *parent)
    : QObject(parent), factory_(std::move(factory))
{
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("posting-worker"));
    ctx_ = new QObject;
    ctx_->moveToThread(thread_);
    connect(thread_, &QThread::finished, ctx_, &QObject::deleteLater);
    thread_->start();
}

PostingRunner::~PostingRunner()
{
    if (thread_ && !shutdown(2000))
        return; // the thread is left behind, see shutdown()
    close_poster();
}

bool PostingRunner::shutdown(int timeout_ms)
{
    if (!thread_)
        return true;
    begin_close();
    if (!busy_.load())
        close_poster_if_idle(); // on the worker, where the browser was started
    thread_->quit();
    if (!thread_->wait(timeout_ms)) {
        // A browser step that does not return must not keep the program alive: the thread
        // finishes on its own and the process ends without waiting for it. The drivers and
        // their browsers end now, so no browser outlives the program holding its profile
        // (and the stuck step fails at once).
        end_running_drivers();
        thread_ = nullptr;
        return false;
    }
    delete thread_;
    thread_ = nullptr;
    return true;
}

bool PostingRunner::run(std::function<void()> job, const std::atomic<bool> *abort_flag)
{
    bool expected = false;
    if (!busy_.compare_exchange_strong(expected, true))
        return false;
    {
        std::lock_guard<std::mutex> g(mu_);
        abort_flag_ = abort_flag;
        wake_ = false;
        stop_ = closing_.load();
    }
    QMetaObject::invokeMethod(
        ctx_,
        [this, job = std::move(job)] {
            {
                const CancelScope scope(&stop_);
                try {
                    job();
                } catch (...) {
                    // Jobs report their own failures; an aborted wait or a stop simply ends
                    // the job.
                }
            }
            finish_job();
        },
        Qt::QueuedConnection);
    emit busy_changed();
    return true;
}

void PostingRunner::finish_job()
{
    {
        std::lock_guard<std::mutex> g(mu_);
        abort_flag_ = nullptr;
        busy_ = false;
        cv_.notify_all();
    }
    emit busy_changed();
}

void PostingRunner::request_stop()
{
    std::lock_guard<std::mutex> g(mu_);
    if (busy_.load() || closing_.load())
        stop_ = true;
    wake_ = true;
    cv_.notify_all();
}

bool PostingRunner::wait_idle(int timeout_ms)
{
    std::unique_lock<std::mutex> lk(mu_);
    return cv_.wait_for(lk, std::chrono::milliseconds(timeout_ms), [this] { return !busy_.load(); });
}

void PostingRunner::wake()
{
    std::lock_guard<std::mutex> g(mu_);
    wake_ = true;
    cv_.notify_all();
}

bool PostingRunner::aborted() const
{
    if (closing_.load() || stop_.load())
        return true;
    std::lock_guard<std::mutex> g(mu_);
    return abort_flag_ && !abort_flag_->load();
}

void PostingRunner::sleep_while(double seconds)
{
    std::unique_lock<std::mutex> lk(mu_);
    cv_.wait_for(lk, std::chrono::duration<double>(seconds), [this] {
        return wake_ || closing_.load() || stop_.load() || (abort_flag_ && !abort_flag_->load());
    });
    wake_ = false;
}

void PostingRunner::ui_call_void(std::function<void()> fn)
{
    ui_call<bool>([fn = std::move(fn)] {
        fn();
        return true;
    });
}

void PostingRunner::ui_post(std::function<void()> fn)
{
    detail::post_to_ui(this, std::move(fn));
}

PosterPort &PostingRunner::create_poster(const Cfg &cfg)
{
    poster_ = factory_(cfg);
    has_poster_ = true;
    return *poster_;
}

void PostingRunner::close_poster()
{
    const CancelPause pause; // closing the browser after a stop must still reach it
    if (poster_) {
        poster_->close();
        poster_.reset();
    }
    has_poster_ = false;
}

bool PostingRunner::close_poster_if_idle(int timeout_ms)
{
    if (busy_.load())
        return false;
    if (!has_poster_.load())
        return true;
    if (!thread_) { // the worker has ended: nothing else can touch the poster any more
        close_poster();
        return true;
    }
    // The browser's driver process belongs to the worker thread, which must also end it.
    if (!run([this] { close_poster(); }))
        return false;
    return wait_idle(timeout_ms);
}

} // namespace brevanta
