#pragma once
// The window's run machinery (state, regions, generation, posting) on the real poster with
// the harness's browser flags, headless, posting a canned text, with every message box
// collected as "title|text". Two regions are loaded; each test file sets the mode and the
// site. Include from tests/e2e/test_*.cpp only.

#include "e2e/e2e_harness.h"

#include "common/log.h"
#include "fakes/cafe/fake_cafe.h"
#include "posting/naver/urls.h"

#include "core/state/app_state.h"
#include "core/generation/controller.h"
#include "core/runs/controller.h"
#include "core/runs/poster.h"
#include "core/regions/controller.h"

namespace brevanta::e2e {

struct RunsRig {
    AppState state;
    RegionController regions{state};
    PostingRunner runner{xe_poster_factory(harness_chrome_args())};
    GenerationController gen{state, regions, runner};
    PostingController posting{state, regions, gen, runner};
    QStringList boxes;

    // Every post is "<region> 에어컨 가스충전 후기 <salt>" with `body`.
    explicit RunsRig(const QString &body)
    {
        UiHooks hooks;
        hooks.box = [this](BoxKind, const QString &t, const QString &m) { boxes << t + u'|' + m; };
        regions.set_hooks(hooks);
        gen.set_hooks(hooks);
        posting.set_hooks(hooks);
        gen.set_pipeline([body](const ContentSnapshot &snap) {
            PostContent c;
            c.title = snap.args.region + u" 에어컨 가스충전 후기 "_s + snap.salt;
            c.body = body;
            c.recent_titles = QStringList{c.title} + snap.recent_titles;
            return c;
        });
        posting.set_browser_error_test(is_webdriver_error);
        regions._apply_sites_and_regions(u"e2e"_s, {u"경기도 수원시 권선동"_s, u"경기도 오산시 궐동"_s}, QString());
        state.auto_random_on.set(false);
        state.headless.set(true);
        state.chrome_binary.set(chromium_binary());
        state.interval.set_text(u"1"_s);
    }
    ~RunsRig() { posting.on_close(); }
    RunsRig(const RunsRig &) = delete;
    RunsRig &operator=(const RunsRig &) = delete;
};

// Points the Naver flows at a started fake cafe for a whole test case: its addresses in the
// environment, the user data folder in the harness's work folder, the flow's log on stderr
// (CTest shows it for a failing test). Returns the shortened browser waits to hold.
inline std::unique_ptr<ScopedSleepScale> use_fake_cafe(const fakes::FakeCafe &cafe, const Harness &h)
{
    qputenv("BREVANTA_CAFE_ORIGIN", cafe.origin().toUtf8());
    qputenv("BREVANTA_NAVER_HOME_URL", cafe.home_url().toUtf8());
    load_naver_endpoints_from_env();
    qputenv("BREVANTA_USER_DATA_DIR", h.work_dir().toUtf8());
    set_log_sink([](const QString &l) { fprintf(stderr, "%s\n", qPrintable(l)); });
    return std::make_unique<ScopedSleepScale>(0.15);
}
inline void leave_fake_cafe()
{
    set_log_sink(nullptr);
    qunsetenv("BREVANTA_CAFE_ORIGIN");
    qunsetenv("BREVANTA_NAVER_HOME_URL");
    load_naver_endpoints_from_env();
}

} // namespace brevanta::e2e
