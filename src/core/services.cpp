/*
 * Builds the program's controllers around one AppState and one posting worker, so generation,
 * posting, profiles and set-up all share that worker and a single quality-history store. The
 * constructor plugs the pipeline, history reset, browser-error test and image preparer into the
 * controllers. merge_history moves the saved history into the state's recent lists, and close ends
 * posting and then shuts the worker down.
 */
#include "core/services.h"

#include "core/generation/images.h"
#include "core/generation/pipeline.h"
#include "core/runs/poster.h"
#include "core/state/app_state.h"
#include "quality/quality_history.h"

namespace brevanta {

// An empty poster_factory falls back to xe_poster_factory(). Members are built in declaration
// order, so runner_ exists before the runner reference and the controllers that take it.
CoreServices::CoreServices(AppState &state, PosterFactory poster_factory)
    : state_(state), history_(std::make_shared<QualityHistoryStore>()),
      runner_(std::make_unique<PostingRunner>(poster_factory ? std::move(poster_factory) : xe_poster_factory())),
      runner(*runner_), regions(state), gen(state, regions, runner), posting(state, regions, gen, runner),
      profiles(state, runner), setup(state, runner)
{
    gen.set_pipeline(content_pipeline(history_));
    gen.set_history_reset([h = history_] { h->reset(); });
    posting.set_browser_error_test(is_webdriver_error);
    // The key is read when a post needs pictures: the user may type it after start.
    posting.set_image_preparer([&state](const Cfg &cfg, const ContentArgs &a) {
        return prepare_ai_images_for_post(cfg, a, state.openai_key.get());
    });
    QObject::connect(&profiles, &ProfilesController::login_opened, &posting,
                     [this](const QString &key) { posting.account_logged_in(key); });
}

CoreServices::~CoreServices() = default;

void CoreServices::merge_history()
{
    history_->load_and_merge(state_._recent_titles, state_._recent_regions, state_._recent_body_openings,
                            state_._recent_bodies);
    state_._last_quality_warnings.clear();
}

void CoreServices::set_hooks(const UiHooks &hooks)
{
    regions.set_hooks(hooks);
    gen.set_hooks(hooks);
    posting.set_hooks(hooks);
    profiles.set_hooks(hooks);
    setup.set_hooks(hooks);
}

bool CoreServices::close(int wait_ms)
{
    posting.on_close();
    // When the worker is busy, the wait is zero: shutdown then returns false at once rather than
    // blocking the caller on a step that is still running.
    return runner.shutdown(runner.busy() ? 0 : wait_ms);
}

} // namespace brevanta
