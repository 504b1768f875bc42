// brevanta-cli post: the repeat loop without the window, for posting on a schedule. It reads a
// whole configuration file (every cfg member it carries plus the region, board, profile and
// site maps), then runs the same loop as the window: region choice, account profiles, retry,
// waits between posts. XE accounts come from the file's site profiles or the environment,
// never from the command line (other users can read it).

#include "cli/cli.h"
#include "common/json_file.h"
#include "common/text.h"
#include "core/services.h"
#include "core/state/app_state.h"

#include <QEventLoop>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

// Short name for json_to_qstring, used for every scalar read from the file.
QString jtext(const ordered_json &v) { return json_to_qstring(v); }

// Loose truthiness: false, 0, an empty string, an empty array or object, null and any other type
// are false. The string "0" is true because it is not empty.
bool jtruth(const ordered_json &v)
{
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_number())
        return v.get<double>() != 0;
    if (v.is_string())
        return !v.get<std::string>().empty();
    if (v.is_array() || v.is_object())
        return !v.empty();
    return false;
}

// An array is joined with newlines, so ["a","b"] becomes "a\nb". Any other value becomes its text,
// which lets a text member such as a selector be written as either a string or an array.
QString jlines(const ordered_json &v)
{
    if (!v.is_array())
        return jtext(v);
    QStringList lines;
    for (const auto &e : v)
        lines << jtext(e);
    return lines.join(u'\n');
}

// A value that is not an array gives an empty list, not a list of one element.
QStringList jlist(const ordered_json &v)
{
    QStringList out;
    if (v.is_array()) {
        for (const auto &e : v)
            out << jtext(e);
    }
    return out;
}

const ordered_json *member(const ordered_json &o, const char *key)
{
    auto it = o.find(key);
    // A missing key and an explicit null both count as absent, so a null in the file leaves the
    // state's current value alone.
    if (it == o.end() || it->is_null())
        return nullptr;
    return &*it;
}

// First present member of the names given (underscore form first).
const ordered_json *either(const ordered_json &o, const char *a, const char *b)
{
    const ordered_json *v = member(o, a);
    return v ? v : member(o, b);
}

// Array selectors are stored as string lists in the QVariant; every other value is stored as text.
QVariant selector_value(const ordered_json &v)
{
    if (v.is_array())
        return jlist(v);
    return jtext(v);
}

QList<RegionSiteEntry> site_map_from_json(const ordered_json &obj)
{
    QList<RegionSiteEntry> out;
    // Each member becomes one entry, in file order, with its key kept. A member that is not an
    // object gives an entry with is_object false and an empty profile.
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        RegionSiteEntry e;
        e.key = qs(it.key());
        e.is_object = it->is_object();
        if (e.is_object) {
            // Only these four fields are copied into the profile; other members are ignored and
            // null ones are skipped.
            for (const char *k : {"login_url", "board_url", "user_id", "user_pw"}) {
                if (const ordered_json *v = member(*it, k))
                    e.profile.set(QString::fromLatin1(k), jtext(*v));
            }
            // selectors is read only when it is an object; it is stored in the profile as one
            // QVariantMap.
            if (const ordered_json *sel = member(*it, "selectors"); sel && sel->is_object()) {
                QVariantMap m;
                for (auto s = sel->begin(); s != sel->end(); ++s)
                    m.insert(qs(s.key()), selector_value(*s));
                e.profile.set(u"selectors"_s, m);
            }
        }
        out << e;
    }
    return out;
}

// Every member of a configuration file into the state, as the window would hold it.
void apply_config(const ordered_json &j, AppState &s, RegionController &regions)
{
    // Several keys share a target, such as naver_profile_pick_mode and _naver_profile_pick_mode.
    // The table is applied in order, so when both are present the later (underscore) entry wins.
    const struct {
        const char *key;
        TextVar *var;
    } texts[] = {{"login_url", &s.login_url},
                 {"board_url", &s.board_url},
                 {"user_data_dir", &s.user_data_dir},
                 {"chrome_binary", &s.chrome_binary},
                 {"selector_uid", &s.sel_uid},
                 {"selector_pw", &s.sel_pw},
                 {"selector_login_btn", &s.sel_lbtn},
                 {"selector_write_btn", &s.sel_wbtn},
                 {"selector_title", &s.sel_title},
                 {"selector_submit_list", &s.sel_submit},
                 {"selector_textareas", &s.sel_tareas},
                 {"selector_iframes", &s.sel_iframes},
                 {"selector_editables", &s.sel_editables},
                 {"selector_file_inputs", &s.sel_file_inputs},
                 {"company", &s.company_var},
                 {"phone", &s.phone_var},
                 {"top_image_dir", &s.top_image_dir},
                 {"extra_image_dir", &s.extra_image_dir},
                 {"ai_image_model", &s.ai_image_model},
                 {"ai_image_style", &s.ai_image_style},
                 {"ai_image_quality", &s.ai_image_quality},
                 {"ai_image_size", &s.ai_image_size},
                 {"naver_start_url", &s.naver_start_url},
                 {"naver_blog_id", &s.naver_blog_id},
                 {"naver_category_name", &s.naver_category_name},
                 {"naver_profile_pick_mode", &s.naver_profile_pick_mode},
                 {"_naver_profile_pick_mode", &s.naver_profile_pick_mode},
                 {"_mapping_pick_mode", &s.mapping_pick_mode},
                 {"_openai_model", &s.openai_model},
                 {"_title_style", &s.title_style_var}};
    for (const auto &t : texts) {
        if (const ordered_json *v = member(j, t.key))
            t.var->set(jlines(*v));
    }
    const struct {
        const char *key;
        FlagVar *var;
    } flags[] = {{"headless", &s.headless},
                 {"driver_auto_match", &s.driver_auto_match},
                 {"ai_image_on", &s.ai_image_on},
                 {"naver_blog_mode", &s.naver_blog_mode},
                 {"extra_images_insert_middle", &s.extra_images_insert_middle},
                 {"article_region_random_on", &s.article_region_random_on},
                 {"naver_profile_rotate_on", &s.naver_profile_rotate_on},
                 {"continue_on_error", &s.continue_on_error},
                 {"_continue_on_error", &s.continue_on_error},
                 {"DRY_RUN", &s.dry_run},
                 {"_auto_random_on", &s.auto_random_on},
                 {"_region_only_random_on", &s.region_only_random_on},
                 {"_article_region_random_on", &s.article_region_random_on},
                 {"_extra_images_insert_middle", &s.extra_images_insert_middle},
                 {"_strict_title_keyword", &s.strict_title_keyword},
                 {"_use_openai", &s.use_openai},
                 {"_ai_image_on", &s.ai_image_on},
                 {"_naver_profile_rotate_on", &s.naver_profile_rotate_on}};
    for (const auto &f : flags) {
        // Unlike the text and integer members, flags use find directly, so an explicit null still
        // counts and jtruth turns it into false. For example, "headless": null switches headless
        // off. Paired keys follow table order here too.
        auto it = j.find(f.key);
        if (it != j.end())
            f.var->set(jtruth(*it));
    }
    const struct {
        const char *key;
        IntVar *var;
    } ints[] = {{"interval_sec", &s.interval},         {"interval_jitter_sec", &s.jitter},
                {"max_posts", &s.max_posts},           {"extra_images_min", &s.extra_min},
                {"extra_images_max", &s.extra_max},    {"ai_image_min", &s.ai_image_min},
                {"ai_image_max", &s.ai_image_max}};
    for (const auto &i : ints) {
        if (const ordered_json *v = member(j, i.key))
            i.var->set_text(jtext(*v));
    }
    if (const ordered_json *v = member(j, "_rand_pools"); v && v->is_object()) {
        // Only pools named by AppState::pool_keys are read; any other keys in _rand_pools are
        // ignored. A named pool whose value is not an array becomes an empty list.
        for (const QString &key : AppState::pool_keys()) {
            if (auto it = v->find(ss(key)); it != v->end())
                s.rand_pools[key] = jlist(*it);
        }
    }
    if (const ordered_json *v = member(j, "_region_site_map"); v && v->is_object()) {
        // The whole map is replaced, not merged. The controller's mapping cycle is invalidated
        // only in this case, right after the replacement.
        s.region_site_map = site_map_from_json(*v);
        regions._invalidate_mapping_cycle();
    }
    if (const ordered_json *v = either(j, "_selected_article_regions", "selected_article_regions"); v && v->is_array()) {
        // The selection is cleared first, so the file's list replaces any regions already chosen.
        // A value that is not an array leaves the selection untouched.
        s.selected_article_regions.clear();
        s.add_article_regions_silently(jlist(*v));
    }
    // Both setters take the member as text, whatever its JSON type.
    if (const ordered_json *v = either(j, "_naver_region_category_map", "naver_region_category_map"))
        s._set_naver_region_category_map_text(jtext(*v));
    if (const ordered_json *v = either(j, "_naver_account_profiles", "naver_account_profiles"))
        s._set_naver_account_profile_text(jtext(*v));
    const struct {
        const char *key;
        QStringList *list;
    } lists[] = {{"_recent_regions", &s._recent_regions},
                 {"_recent_titles", &s._recent_titles},
                 {"_recent_body_openings", &s._recent_body_openings},
                 {"_recent_bodies", &s._recent_bodies}};
    // Each recent list is replaced wholesale, and only when the file gives it as an array.
    for (const auto &l : lists) {
        if (const ordered_json *v = member(j, l.key); v && v->is_array())
            *l.list = jlist(*v);
    }
}

// Where the window would fall back to the region drop-downs, the first listed region.
void point_pickers_at_first_region(AppState &s)
{
    const QStringList list = s._get_selected_article_regions();
    // With no selected regions, the pickers keep whatever they already hold.
    if (list.isEmpty())
        return;
    // The first region is split on whitespace: "A B C D" sets 시도 A, 시군구 B and 동 "C D", while "A B"
    // sets 동 to "전체".
    const QStringList parts = split_ws(list.first());
    s.cmb_sido_var.set(parts.value(0));
    s.cmb_sigungu_var.set(parts.value(1));
    s.cmb_dong_var.set(parts.size() > 2 ? parts.mid(2).join(u' ') : u"전체"_s);
}

int run_post(const QStringList &args)
{
    cli::ArgParser p(u"post"_s, u"설정 파일대로 글을 생성해 게시합니다(창 없이 반복 등록)."_s);
    p.add_option(u"config"_s, u"설정 파일(JSON) 경로"_s);
    p.add_switch(u"dry-run"_s, u"편집기만 채우고 등록하지 않음"_s);
    p.add_option(u"count"_s, u"게시할 글 수 (기본 1)"_s, u"1"_s);
    p.add_option(u"interval"_s, u"글 사이 대기 시간(초), 설정 파일 값 대신"_s);
    p.add_switch(u"headless"_s, u"크롬 창 없이 실행"_s);
    if (!p.parse(args))
        return p.exit_code();
    const QString path = p.value(u"config"_s);
    // The check is done by hand because add_option has no required mark.
    if (path.isEmpty()) {
        cli::err(u"--config 로 설정 파일을 지정하세요.\n"_s);
        return 2;
    }
    qint64 count = 1;
    if (!p.int_value(u"count"_s, &count))
        return 2;
    if (count < 1) {
        cli::err(u"--count 는 1 이상이어야 합니다.\n"_s);
        return 2;
    }
    QString why;
    const auto json = read_json_file(path, &why);
    // read_json_file gives an empty result and fills why when the file cannot be read. A file that
    // parses but is not an object, such as an array, gets its own message.
    if (!json || !json->is_object()) {
        cli::err(u"설정 파일을 읽을 수 없습니다: %1\n"_s.arg(json ? u"JSON 객체가 아닙니다"_s : why));
        return 2;
    }

    AppState state;
    CoreServices core(state); // the same pieces as the window
    // This runs before apply_config, so whatever the file sets is applied on top of the autoloaded
    // regions.
    core.regions._try_autoload_regions_json();
    // Accounts of profile-less XE posts; the site profiles of the file come first.
    state.user_id.set(qEnvironmentVariable("BREVANTA_XE_USER"));
    state.user_pw.set(qEnvironmentVariable("BREVANTA_XE_PASSWORD"));
    apply_config(*json, state, core.regions);
    // This runs after apply_config, so the file's _recent_* lists are already in state when the
    // history is merged.
    core.merge_history();
    // This must follow apply_config, which is what fills the selected article regions.
    point_pickers_at_first_region(state);
    // --count is set after the file is applied, so it always overrides any max_posts the file
    // carried.
    state.max_posts.set(count);
    // The interval from the command line goes in as text, like the file's, and replaces it.
    if (p.is_set(u"interval"_s))
        state.interval.set_text(p.value(u"interval"_s));
    // These switches can only turn headless and dry-run on; they cannot clear a true value from
    // the file.
    if (p.flag(u"headless"_s))
        state.headless.set(true);
    if (p.flag(u"dry-run"_s))
        state.dry_run.set(true);
    PostingController &posting = core.posting;
    posting.set_unattended(true, 3);

    UiHooks hooks;
    hooks.box = [](BoxKind kind, const QString &title, const QString &text) {
        if (title == u"등록 실패"_s)
            return; // the failure's notice below says it, with what kind of failure it was
        const QString line = u"[%1] %2\n"_s.arg(title, QString(text).replace(u'\n', u' '));
        // Info boxes go to stdout and every other kind to stderr, with newlines flattened so each
        // box is one line.
        if (kind == BoxKind::Info)
            cli::out(line);
        else
            cli::err(line);
    };
    // Each failure with its reason as it happens, and the run's summary at the end.
    hooks.run_notice = [](RunNotice kind, const QString &title, const QString &text) {
        const QString line = u"[%1] %2\n"_s.arg(title, QString(text).replace(u'\n', u' '));
        if (kind == RunNotice::RunEnded)
            cli::out(line);
        else
            cli::err(line);
    };
    hooks.start_loading = [](const QString &text) { cli::out(u"… %1\n"_s.arg(text)); };
    hooks.show_preview = [](const QString &title, const QString &) { cli::out(u"글 생성: %1\n"_s.arg(title)); };
    core.set_hooks(hooks);
    bool waiting = false;
    // A status that starts with ⏳ is printed only when a countdown begins, not on each tick;
    // waiting remembers whether the previous status was already a countdown.
    QObject::connect(&state.current_status, &Var::changed, [&] {
        const QString st = state.current_status.get();
        const bool countdown = st.startsWith(u"⏳"_s);
        if (countdown && !waiting)
            cli::out(st + u'\n');
        waiting = countdown;
    });

    QEventLoop loop;
    // quit is connected before the loop starts. If handle_register_loop finishes or refuses
    // synchronously, exec would wait for a quit that has already passed, which is why the running,
    // starting and busy state is checked first.
    QObject::connect(&posting, &PostingController::loop_finished, &loop, &QEventLoop::quit);
    posting.handle_register_loop();
    if (posting.loop_running() || posting.loop_starting() || posting.worker_busy())
        loop.exec();
    // The count is read before on_close tears the controller down.
    const int published = posting.published_count();
    posting.on_close();
    const QString done = state.dry_run.get() ? u"채움(미제출)"_s : u"게시"_s;
    // The total shown is the number requested; published can be lower when attempts failed.
    cli::out(u"완료: %1/%2개 %3\n"_s.arg(published).arg(count).arg(done));
    // Any failed attempt is worth a look, even when a second try or another account made up
    // for it.
    return published == count && posting.failed_count() == 0 ? 0 : 1;
}

} // namespace

} // namespace brevanta

// Registered outside the brevanta namespace, so the function is named with its namespace; the
// macro itself spells out the cli namespace.
BREVANTA_CLI_COMMAND(post, u"설정 파일대로 글을 생성해 게시 (반복 루프, 창 없이)"_s, brevanta::run_post);
