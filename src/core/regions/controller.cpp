/*
 * Keeps AppState's region pickers, article region list and region-site map in step and answers
 * which region the next post uses. The constructor connects the province and city variables so a
 * user change cascades: _on_sido_change refills city choices and calls _on_sigungu_change, which
 * refills district choices, resets the district to ALL and emits choices_changed. filling_ is set
 * while the controller itself writes a picker variable, so the connected lambdas skip and each
 * cascade runs once. List edits go through the helpers of picks.h, followed by
 * notify_list_changed, which clears the in-turn cycle. Picks run with the shared Rng and read and
 * update s_._recent_regions.
 */
#include "core/regions/controller.h"

#include "common/log.h"
#include "common/paths.h"
#include "common/random.h"
#include "common/text.h"
#include "content/region_names.h"
#include "content/regions_file.h"
#include "core/state/app_state.h"
#include "core/regions/picks.h"
#include "core/regions/site_map.h"

#include <QDir>
#include <QFileInfo>

namespace brevanta {

namespace {

const QString ALL = QString::fromUtf16(REGION_ALL);

// Runs fn with the shared generator and hands back its result, so every pick in this file draws
// from one random source.
template <typename F> auto with_rng(F &&fn)
{
    return SharedRng::instance().with(std::forward<F>(fn));
}

} // namespace

RegionController::RegionController(AppState &state, QObject *parent) : QObject(parent), s_(state)
{
    // AppState cleans region values with the same rule as this controller.
    s_.clean_region = [](const QString &r) { return _clean_region_display_value(r); };
    // Skipped while filling_ is set, because the controller then runs the cascade itself.
    connect(&s_.cmb_sido_var, &Var::changed, this, [this] {
        if (!filling_)
            _on_sido_change();
    });
    connect(&s_.cmb_sigungu_var, &Var::changed, this, [this] {
        if (!filling_)
            _on_sigungu_change();
    });
}

// ---- database ----

QStringList RegionController::regions_json_candidates()
{
    const QString name = u"regions.json"_s;
    QStringList out;
    // Lookup order is resources, application folder, bundle folder, then the working directory;
    // absolute paths are compared, so a folder reached two ways is tried once.
    for (const QString &p : {resource_path({name}), QDir(app_dir()).filePath(name), QDir(bundle_dir()).filePath(name),
                             QDir::current().filePath(name)}) {
        const QString abs = QFileInfo(p).absoluteFilePath();
        if (!out.contains(abs))
            out << abs;
    }
    return out;
}

bool RegionController::_try_autoload_regions_json(const QStringList &candidates, const RegionsLoader &loader)
{
    for (const QString &path : candidates) {
        if (!QFileInfo(path).isFile())
            continue;
        try {
            const LoadedRegions loaded = loader(path);
            // A file that loads but has no sites is passed over and the next candidate is tried.
            if (loaded.site_count == 0)
                continue;
            _apply_sites_and_regions(path, loaded.regions, loaded.default_site);
            return true;
        } catch (const std::exception &e) {
            log_warning(u"regions.json 자동로드 실패: "_s + QString::fromUtf8(e.what()));
        }
    }
    return false;
}

void RegionController::_apply_sites_and_regions(const QString &path, const QStringList &regions,
                                                const QString &default_site)
{
    loaded_path_ = path;
    s_.default_site = default_site;
    // The flat list is trimmed and de-duplicated, while the tree is built from the raw list.
    s_.article_regions = unique_trimmed_regions(regions);
    s_.region_tree = RegionTree::build(regions).map();
    sido_choices_ = tree().provinces();
    // The province is set with filling_ on and the cascade is then run directly, so it happens
    // exactly once after a load.
    filling_ = true;
    s_.cmb_sido_var.set(sido_choices_.value(0));
    filling_ = false;
    _on_sido_change();
    s_._get_selected_article_regions(); // drops blank entries
    emit s_.article_regions_changed();
}

// ---- pickers ----

RegionTree RegionController::tree() const { return RegionTree(s_.region_tree); }

void RegionController::_on_sido_change()
{
    // The city is set to the first choice, or to an empty string when the province has none.
    sigungu_choices_ = tree().city_choices(s_.cmb_sido_var.get());
    filling_ = true;
    s_.cmb_sigungu_var.set(sigungu_choices_.value(0));
    filling_ = false;
    _on_sigungu_change();
}

void RegionController::_on_sigungu_change()
{
    dong_choices_ = tree().district_choices(s_.cmb_sido_var.get(), s_.cmb_sigungu_var.get());
    // Every province or city change resets the district to ALL; no handler is connected to the
    // district variable.
    s_.cmb_dong_var.set(ALL);
    emit choices_changed();
}

QString RegionController::_current_region_string_display() const
{
    return current_region_string_display(py_strip(s_.cmb_sido_var.get()), py_strip(s_.cmb_sigungu_var.get()),
                                          py_strip(s_.cmb_dong_var.get()));
}

QStringList RegionController::_current_region_range_candidates() const
{
    return tree().range_candidates(py_strip(s_.cmb_sido_var.get()), py_strip(s_.cmb_sigungu_var.get()),
                                   py_strip(s_.cmb_dong_var.get()));
}

QStringList RegionController::_article_leaf_regions_under(const QString &province, const QString &city) const
{
    return tree().leaf_regions_under(province, city);
}

// ---- the article region list ----

void RegionController::notify_list_changed()
{
    s_._article_region_cycle.clear();
    emit s_.article_regions_changed();
}

// The address is taken from the argument, else the address field, else the default board address;
// "  " in the field also falls to the default because of the strip below.
void RegionController::_add_article_regions(const QStringList &regions, bool show_message,
                                            const std::optional<QString> &address)
{
    QString cat = address ? *address : QString();
    if (cat.isEmpty())
        cat = s_.article_region_category_var.get();
    if (py_strip(cat).isEmpty())
        cat = s_.naver_category_name.get();
    const AddRegionsOutcome out =
        add_article_regions(s_.selected_article_regions, s_.article_region_category_by_region, regions, cat);
    // The cycle is cleared and views told only when the outcome reports a change.
    if (out.changed())
        notify_list_changed();
    if (show_message)
        hooks_.info(u"글 지역"_s, add_regions_message(out));
}

void RegionController::_add_current_article_region()
{
    const QString r = _current_region_string_display();
    if (r.isEmpty()) {
        hooks_.warn(u"확인"_s, u"지역을 먼저 선택하세요."_s);
        return;
    }
    _add_article_regions({r});
}

void RegionController::_add_current_region_range()
{
    // With no sub-regions under the pickers, the single displayed region is added instead.
    QStringList regions = _current_region_range_candidates();
    if (regions.isEmpty()) {
        const QString shown = _current_region_string_display();
        if (!shown.isEmpty())
            regions << shown;
    }
    if (regions.isEmpty()) {
        hooks_.warn(u"확인"_s, u"추가할 하위 지역이 없습니다."_s);
        return;
    }
    _add_article_regions(regions);
}

void RegionController::_remove_selected_article_regions(const QStringList &selected_lines)
{
    if (selected_lines.isEmpty()) {
        hooks_.warn(u"확인"_s, u"삭제할 지역을 선택하세요."_s);
        return;
    }
    // Removal always clears the in-turn cycle, since the list's members may have changed.
    remove_article_regions(s_.selected_article_regions, s_.article_region_category_by_region, selected_lines);
    notify_list_changed();
}

void RegionController::_clear_selected_article_regions()
{
    s_.selected_article_regions.clear();
    s_.article_region_category_by_region.clear();
    notify_list_changed();
}

void RegionController::_set_article_category_to_default()
{
    s_.article_region_category_var.set(py_strip(s_.naver_category_name.get()));
}

void RegionController::_apply_category_to_selected_article_regions(const QStringList &selected_lines)
{
    if (selected_lines.isEmpty()) {
        hooks_.warn(u"확인"_s, u"게시판주소를 변경할 지역을 선택하세요."_s);
        return;
    }
    // The typed address is preferred; the default board address is used when it is blank.
    QString cat = py_strip(s_.article_region_category_var.get());
    if (cat.isEmpty())
        cat = py_strip(s_.naver_category_name.get());
    if (cat.isEmpty()) {
        hooks_.warn(u"확인"_s, u"적용할 게시판주소를 입력하세요."_s);
        return;
    }
    for (const QString &line : selected_lines) {
        // Selected view lines are cleaned to region keys before their address is stored.
        const QString r = _clean_region_display_value(line);
        if (!r.isEmpty())
            s_.article_region_category_by_region.insert(r, cat);
    }
    // Only addresses changed, so the in-turn cycle is kept.
    emit s_.article_regions_changed();
}

QString RegionController::_category_for_selected_region(const QString &region) const
{
    return category_for_selected_region(s_.article_region_category_by_region, region, s_.naver_category_name.get());
}

QStringList RegionController::article_region_display_lines() const
{
    QStringList out;
    for (const QString &entry : s_.selected_article_regions) {
        const QString r = _clean_region_display_value(entry);
        if (!r.isEmpty())
            out << article_region_display_line(r, _category_for_selected_region(r));
    }
    return out;
}

// ---- picks ----

QString RegionController::_pick_from_selected_article_regions()
{
    // The pool comes from the state's getter; the random switch is read once per pick.
    const QStringList pool = s_._get_selected_article_regions();
    const bool random_on = s_.article_region_random_on.get();
    return with_rng([&](Rng &rng) {
        return pick_from_selected_article_regions(pool, s_._article_region_cycle, s_._recent_regions, random_on, rng);
    });
}

QString RegionController::_region_for_precheck()
{
    const QString picked = _pick_from_selected_article_regions();
    // When the list gives nothing, the pickers' current region is used.
    return picked.isEmpty() ? _current_region_string_display() : picked;
}

QString RegionController::_pick_article_region_for_naver()
{
    const QString list_pick = _pick_from_selected_article_regions();
    // The pickers' values are stripped before being handed to the pick.
    const PickerSelection sel{py_strip(s_.cmb_sido_var.get()), py_strip(s_.cmb_sigungu_var.get()),
                              py_strip(s_.cmb_dong_var.get())};
    return with_rng([&](Rng &rng) {
        return pick_article_region_for_naver(list_pick, s_.article_region_random_on.get(), sel, tree(),
                                             s_.article_regions, s_._recent_regions, rng);
    });
}

void RegionController::_touch_recent_region(const QString &region)
{
    touch_recent_region(s_._recent_regions, region);
}

// ---- region-site map ----

void RegionController::_invalidate_mapping_cycle() { s_._mapping_cycle.clear(); }

std::optional<QString> RegionController::_next_mapping_region_key()
{
    // Keys are gathered in map order and handed to the pick with the mapping cycle and recent
    // regions.
    QStringList keys;
    for (const RegionSiteEntry &e : s_.region_site_map)
        keys << e.key;
    const QString key = with_rng([&](Rng &rng) {
        return next_mapping_region_key(keys, s_.mapping_pick_mode.get(), s_._mapping_cycle, s_._recent_regions, rng);
    });
    if (key.isEmpty())
        return std::nullopt;
    return key;
}

ResolvedRegion RegionController::_pick_random_region_from_mapping()
{
    // Without a map the pickers' region is used with no profile; an empty picker gives an empty
    // result.
    if (s_.region_site_map.isEmpty()) {
        const QString shown = _current_region_string_display();
        if (shown.isEmpty())
            return {};
        return {shown, std::nullopt};
    }
    const auto key = _next_mapping_region_key();
    if (!key)
        return {};
    std::optional<Cfg> profile;
    // A profile comes only from an entry for the picked key.
    if (const RegionSiteEntry *e = s_.site_entry(*key))
        profile = e->profile;
    const QString region =
        with_rng([&](Rng &rng) { return region_for_mapping_key(*key, tree(), s_._recent_regions, rng); });
    return {region, profile};
}

ResolvedRegion RegionController::_resolve_region_and_profile(bool require_region, bool allow_region_only_random)
{
    // require_region chooses between an empty result and the REGION_NOT_CHOSEN placeholder when
    // nothing is found.
    const ResolvedRegion none_or_placeholder =
        require_region ? ResolvedRegion{} : ResolvedRegion{QString::fromUtf16(REGION_NOT_CHOSEN), std::nullopt};
    // Blog mode is checked first, then region-only random, then the region-site map; blog mode
    // never returns a profile.
    if (s_.naver_blog_mode.get()) {
        const QString region = _pick_article_region_for_naver();
        if (region.isEmpty())
            return none_or_placeholder;
        return {region, std::nullopt};
    }
    if (allow_region_only_random && s_.region_only_random_on.get()) {
        const QString region = _region_for_precheck();
        if (region.isEmpty())
            return none_or_placeholder;
        std::optional<Cfg> profile;
        // In region-only mode the site entry is looked up by the region itself.
        if (const RegionSiteEntry *e = s_.site_entry(region))
            profile = e->profile;
        return {region, profile};
    }
    ResolvedRegion picked = _pick_random_region_from_mapping();
    // An empty or missing map pick falls back to the pickers' region while keeping any profile
    // found.
    if (!picked.region || picked.region->isEmpty()) {
        const QString shown = _current_region_string_display();
        if (shown.isEmpty())
            return none_or_placeholder;
        picked.region = shown;
    }
    return picked;
}

} // namespace brevanta

namespace brevanta {

LoadedRegions load_regions_for_window(const QString &path)
{
    // Read errors from load_regions_json_any propagate to _try_autoload_regions_json, which logs
    // them.
    const RegionsData data = load_regions_json_any(path);
    LoadedRegions out;
    out.site_count = int(data.sites.size());
    out.regions = data.all_regions();
    out.default_site = data.default_site.value_or(QString());
    return out;
}

} // namespace brevanta
