#pragma once
// Generation from the window's state: option preparation (random composition), the OpenAI
// switch, the snapshot a generation needs, and what is remembered afterwards. The writing
// itself (dispatcher, keyword rule, finishing pass, history) runs on the posting worker
// through a ContentPipeline, so the window never waits for OpenAI and a generation from
// the window never overlaps one of the posting loop.

#include "content/content_args.h"
#include "core/ui_hooks.h"
#include "quality/recent_posts.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace brevanta {

class AppState;
class PostingRunner;
class RegionController;

// Everything one generation reads, copied on the UI thread.
struct ContentSnapshot {
    ContentArgs args;
    bool use_ai = false;
    QString api_key; // handed to the OpenAI client only, never logged
    QString model;
    bool strict_title_keyword = true;
    QString salt;
    QStringList recent_titles, recent_openings, recent_bodies;
    ToldPosts told_posts;
};

// A finished post and the recent lists as they stand after remembering it.
struct PostContent {
    QString title, body;
    QStringList warnings;
    QStringList recent_titles, recent_openings, recent_bodies;
    ToldPosts told_posts;
};

// Runs on the worker; throws (UserError) when the post cannot be written.
using ContentPipeline = std::function<PostContent(const ContentSnapshot &)>;

inline constexpr int RECENT_POSTS_MAX = 20;

class GenerationController final : public QObject {
    Q_OBJECT
public:
    GenerationController(AppState &state, RegionController &regions, PostingRunner &runner,
                         QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(GenerationController)

    void set_hooks(UiHooks hooks) { hooks_ = std::move(hooks); }
    void set_pipeline(ContentPipeline p) { pipeline_ = std::move(p); }
    const ContentPipeline &pipeline() const { return pipeline_; }
    // Empties the stored history (file included); installed with the history store.
    void set_history_reset(std::function<void()> fn) { reset_history_ = std::move(fn); }

    // ---- option preparation ----
    QString _rand_pick(const QString &pool_key, const QString &current) const;
    void _maybe_randomize_for_generation();
    void _randomize_all_options_except_region();
    // Region-only mode takes a region first; false when there is none (the caller warns).
    bool prepare_options();

    // ---- one generation ----
    // False when the OpenAI switch is on but no client can be made (after its error box).
    bool _ensure_openai_client();
    ContentSnapshot snapshot_for(const QString &region);
    // UI side after the worker wrote the post: recent lists, warnings, recent posts.
    void accept_content(const PostContent &content, const QString &region);
    void _remember_recent_post(const QString &title, const QString &region);

    // ---- window actions ----
    void _generate();
    void _reset_diversity_memory();
    QStringList recent_posts_lines() const;

    static QString diversity_salt();

private:
    AppState &s_;
    RegionController &regions_;
    PostingRunner &runner_;
    UiHooks hooks_;
    ContentPipeline pipeline_;
    std::function<void()> reset_history_;
};

// The "안내" text shown when an action needs the posting worker while it is busy.
QString worker_busy_message();

} // namespace brevanta
