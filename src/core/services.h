#pragma once
// The program's behaviour around one state: region choice, generation, account profiles and
// the posting runs with their worker, joined as the window and `brevanta-cli post` both use
// them. Lives on the thread that owns the state (the UI thread in the window).

#include "core/generation/controller.h"
#include "core/profiles/controller.h"
#include "core/regions/controller.h"
#include "core/runs/controller.h"
#include "core/runs/runner.h"
#include "core/setup/controller.h"
#include "core/ui_hooks.h"

#include <memory>

namespace brevanta {

class AppState;
class QualityHistoryStore;

class CoreServices final {
    // Declared first: the pieces below are built on them and must go before them.
    AppState &state_;
    std::shared_ptr<QualityHistoryStore> history_;
    std::unique_ptr<PostingRunner> runner_;

public:
    // Joins the pieces. The poster comes from poster_factory (XePoster unless a test gives
    // another).
    explicit CoreServices(AppState &state, PosterFactory poster_factory = {});
    ~CoreServices();
    Q_DISABLE_COPY_MOVE(CoreServices)

    // The quality history file into the state's recent lists: once, after whatever else
    // fills those lists (a configuration file) is in.
    void merge_history();
    // The same hooks for every piece.
    void set_hooks(const UiHooks &hooks);
    // Stops the loop and closes the browser. False when a browser step is still running
    // after wait_ms: the worker is then left to the exiting process, and so must this object
    // be (never delete it).
    bool close(int wait_ms);

    PostingRunner &runner;
    RegionController regions;
    GenerationController gen;
    PostingController posting;
    ProfilesController profiles;
    SetupController setup;
};

} // namespace brevanta
