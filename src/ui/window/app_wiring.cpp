/*
 * Hooks the region, generation, profile, setup and posting services onto App through the four
 * callbacks default_app_wiring returns. after_state creates the shared services object behind a
 * file-level pointer. install gives it the window's hooks, connects its signals to the region
 * pickers, the run controls and the tray, and installs every action handler. autoload_regions
 * loads the region database, and before_close detaches and closes the services. install and
 * autoload_regions dereference the pointer unchecked, so after_state must have run first, as App's
 * constructor orders.
 */
#include "ui/window/app_wiring.h"

#include "core/generation/previews.h"
#include "core/services.h"
#include "ui/generation/text_window.h"
#include "ui/profiles/manager.h"
#include "ui/widgets/dialogs.h"
#include "ui/window/main_window.h"
#include "ui/window/tab_generate.h"
#include "ui/window/tab_naver_regions.h"
#include "ui/window/tray.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace brevanta {

namespace {

using namespace Qt::Literals::StringLiterals;

// Everything these features keep for the life of the window. Held outside App's ownership
// so that a worker still inside a browser step at close can be left to finish on its own.
using Runs = CoreServices;

// Set by after_state and cleared by before_close. The object is deleted only when its close
// succeeds.
Runs *g_runs = nullptr;

// Texts of the selected items in list order; empty for a null list.
QStringList selected_lines(QListWidget *list)
{
    QStringList out;
    if (!list)
        return out;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            out << list->item(i)->text();
    }
    return out;
}

void fill_combo(QComboBox *combo, const QStringList &choices, const QString &current)
{
    if (!combo)
        return;
    // Blocks the combo's signals while it is refilled, so no listener sees the emptied or
    // half-filled states between clear and setCurrentText.
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(choices);
    combo->setCurrentText(current);
}

// Starts from the dialog hooks and adds the window's loading indicator, run controls and tray
// notices. The preview writes the title through title_var but puts the body straight into the body
// text box.
UiHooks window_hooks(App &app, RunTray *tray)
{
    MainWindow *w = &app.window();
    AppState *s = &app.state();
    UiHooks h = dialog_hooks(w);
    h.start_loading = [w](const QString &text) { w->_start_loading(text); };
    h.stop_loading = [w] { w->_stop_loading(); };
    h.show_preview = [w, s](const QString &title, const QString &body) {
        s->title_var.set(title);
        w->tab_generate()->body_text()->setPlainText(body);
    };
    h.refresh_run_controls = [w] { w->_refresh_controls(); };
    h.run_notice = [tray](RunNotice n, const QString &title, const QString &text) { tray->notify(n, title, text); };
    return h;
}

void after_state(App &app)
{
    // Created with new and not owned by App. The history is merged as soon as the state exists.
    g_runs = new Runs(app.state());
    g_runs->merge_history();
}

// The message of a Chrome and chromedriver of different versions (the runs' failure text or
// the session start's own, which names both versions).
bool is_version_mismatch_message(const QString &text)
{
    // A substring match, so both the runs' failure text and the session start's longer text count.
    return text.contains(u"크롬과 chromedriver의 버전이 맞지 않습니다"_s);
}

// The check-up's lines and its summary as one page of the text window.
TextWindowPage checkup_page(const QList<CheckLine> &lines)
{
    QStringList out;
    for (const CheckLine &l : lines)
        out << l.line();
    // A blank line separates the check lines from the summary.
    out << QString() << checkup_summary(lines);
    return {u"점검"_s, out.join(u'\n'),
            u"등록에 필요한 것들을 하나씩 확인한 결과입니다. [문제]가 있으면 화살표 뒤의 방법대로 고친 뒤 다시 점검하세요."_s};
}

void install(App &app)
{
    Runs &r = *g_runs;
    auto *tray = new RunTray(app.window(), app.actions());
    UiHooks hooks = window_hooks(app, tray);
    // A post that failed on a driver of another version offers the download at once.
    hooks.box = [box = hooks.box, &r, w = &app.window()](BoxKind kind, const QString &title, const QString &text) {
        box(kind, title, text);
        if (kind == BoxKind::Error && title != u"드라이버 받기"_s && is_version_mismatch_message(text) &&
            ui_dialogs().question(w, u"드라이버 받기"_s, u"크롬에 맞는 chromedriver를 지금 받을까요?"_s))
            r.setup.fetch_driver();
    };
    // The services get the wrapped hooks, and the handlers below capture the same copy, so their
    // error boxes also offer the download.
    r.set_hooks(hooks);
    // Changes the profile controller saves are written to the automatic configuration file.
    r.profiles.set_autosave([&app] { app.config()._autosave_default_config(); });

    TabNaverRegions *tab = app.window().tab_naver_regions();
    AppState &s = app.state();
    // Each change of choices refills all three pickers, keeping the current text from the matching
    // variable.
    QObject::connect(&r.regions, &RegionController::choices_changed, tab, [&r, &s, tab] {
        fill_combo(tab->sido_combo(), r.regions.sido_choices(), s.cmb_sido_var.get());
        fill_combo(tab->sigungu_combo(), r.regions.sigungu_choices(), s.cmb_sigungu_var.get());
        fill_combo(tab->dong_combo(), r.regions.dong_choices(), s.cmb_dong_var.get());
    });

    MainWindow *w = &app.window();
    // The window counts as busy while a run is active or while the loop is still starting.
    w->is_busy = [&r] { return r.runner.busy() || r.posting.loop_starting(); };
    // Queued, so the controls refresh from the event loop after busy_changed's emitter has
    // returned.
    QObject::connect(&r.runner, &PostingRunner::busy_changed, w, &MainWindow::_refresh_controls,
                     Qt::QueuedConnection);
    w->_refresh_controls();
    // The tray's state and the day's counts follow the runs.
    const auto refresh_today = [&r, tray] { tray->refresh_today(int(r.posting.resting_accounts().size())); };
    QObject::connect(&r.posting, &PostingController::attempt_recorded, tray, refresh_today);
    QObject::connect(&r.posting, &PostingController::loop_finished, tray, refresh_today);
    QObject::connect(
        &r.runner, &PostingRunner::busy_changed, tray,
        [&r, tray] {
            // The loop state is checked first; while neither holds, the tray keeps its last state
            // text.
            if (r.posting.loop_running())
                tray->set_run_state(u"등록 반복 중"_s);
            else if (r.runner.busy())
                tray->set_run_state(u"작업 중"_s);
        },
        Qt::QueuedConnection);
    // Fills the tray's counts once before any run.
    refresh_today();

    ActionRouter &a = app.actions();
    a.set_handler(Action::Generate, [&r] { r.gen._generate(); });
    a.set_handler(Action::PostOnce, [&r] { r.posting._post_once(); });
    a.set_handler(Action::Start, [&r] { r.posting.handle_start(); });
    a.set_handler(Action::RegisterLoop, [&r] { r.posting.handle_register_loop(); });
    a.set_handler(Action::Stop, [&r] { r.posting.handle_stop(); });
    a.set_handler(Action::ResetDiversityMemory, [&r] { r.gen._reset_diversity_memory(); });
    a.set_handler(Action::OpenNextProfile, [&r] { r.profiles._open_next_naver_profile_for_login(); });
    a.set_handler(Action::ProfileManager, [&r, &app, hooks] {
        _open_naver_account_profile_manager(app.state(), r.profiles, hooks, &app.window());
    });
    a.set_handler(Action::AddCurrentRegion, [&r] { r.regions._add_current_article_region(); });
    a.set_handler(Action::AddRegionRange, [&r] { r.regions._add_current_region_range(); });
    a.set_handler(Action::RemoveSelectedRegions,
                  [&r, tab] { r.regions._remove_selected_article_regions(selected_lines(tab->article_region_list())); });
    a.set_handler(Action::ClearRegions, [&r] { r.regions._clear_selected_article_regions(); });
    a.set_handler(Action::SetCategoryDefault, [&r] { r.regions._set_article_category_to_default(); });
    a.set_handler(Action::ApplyCategoryToSelected, [&r, tab] {
        r.regions._apply_category_to_selected_article_regions(selected_lines(tab->article_region_list()));
    });
    // An empty optional means there is nothing to show, and no window opens.
    auto preview = [&app, hooks](const std::optional<TextWindowPage> &page) {
        if (page)
            open_text_window(*page, hooks, &app.window());
    };
    a.set_handler(Action::TitleCandidates, [&r, &s, hooks, preview] {
        preview(PreviewActions(s, r.regions, r.gen, hooks).title_candidates());
    });
    const std::pair<Action, PromptKind> prompts[] = {{Action::PromptAll, PromptKind::All},
                                                     {Action::PromptTitle, PromptKind::Title},
                                                     {Action::PromptBody, PromptKind::Body},
                                                     {Action::PromptSeo, PromptKind::Seo},
                                                     {Action::PromptImage, PromptKind::Image}};
    for (const auto &[action, kind] : prompts) {
        // The init-capture copies each row's kind into its own handler.
        a.set_handler(action, [&r, &s, hooks, preview, kind = kind] {
            preview(PreviewActions(s, r.regions, r.gen, hooks).prompt_window(kind));
        });
    }
    a.set_handler(Action::Keywords, [&r, &s, hooks, preview] {
        preview(PreviewActions(s, r.regions, r.gen, hooks).keywords());
    });
    a.set_handler(Action::Checkup, [&r, &s, preview] {
        // The key is asked about only when the posts use it (a request to the API).
        const bool online = s.use_openai.get();
        // The results come back through the callback and open as the check-up page.
        r.setup.run_checkup(online, [preview](const QList<CheckLine> &lines) { preview(checkup_page(lines)); });
    });
    a.set_handler(Action::FetchDriver, [&r] { r.setup.fetch_driver(); });
    // The pickers refill from the variables' change signals.
    a.set_handler(Action::SidoChanged, [] {});
    a.set_handler(Action::SigunguChanged, [] {});
}

// Unchecked: relies on after_state having set g_runs.
void autoload_regions(App &) { g_runs->regions._try_autoload_regions_json(); }

void before_close(App &app)
{
    Runs *r = g_runs;
    // Returns if after_state never ran or a first call already detached the services.
    if (!r)
        return;
    // Cleared first so the window stops asking the services once they may be deleted.
    app.window().is_busy = {}; // the runs end here
    g_runs = nullptr;
    // The loop's stop used most of the 2 s a close may take. A browser step that still runs
    // keeps all of this to the exiting process.
    if (r->close(400))
        delete r;
}

} // namespace

// App calls these at the steps of its constructor and from on_close.
AppWiring default_app_wiring()
{
    AppWiring w;
    w.after_state = after_state;
    w.install = install;
    w.autoload_regions = autoload_regions;
    w.before_close = before_close;
    return w;
}

} // namespace brevanta
