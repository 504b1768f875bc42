#pragma once
// Region selection on the state model: the region database at start, the three pickers,
// the article region list with its board addresses, the picks of the next post's region
// and the region-site map of XE board mode. No widgets: views bind to the choice lists,
// the state's variables and its article_regions_changed signal.

#include "common/cfg.h"
#include "core/ui_hooks.h"
#include "core/regions/tree.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

namespace brevanta {

class AppState;

// What a region database gives the window: its regions of every site in order.
struct LoadedRegions {
    int site_count = 0;
    QStringList regions;  // concatenation of every site's regions
    QString default_site; // empty when none
};
// Reads a regions.json; throws on an unreadable or malformed file.
using RegionsLoader = std::function<LoadedRegions(const QString &path)>;
// The loader of the regions.json reader (every accepted file shape).
LoadedRegions load_regions_for_window(const QString &path);

// A resolved region with the site profile of the region-site map, if any.
struct ResolvedRegion {
    std::optional<QString> region;
    std::optional<Cfg> profile;
};

class RegionController final : public QObject {
    Q_OBJECT
public:
    explicit RegionController(AppState &state, QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(RegionController)

    void set_hooks(UiHooks hooks) { hooks_ = std::move(hooks); }

    // ---- database ----
    // Candidate paths in lookup order, made absolute, without repeats.
    static QStringList regions_json_candidates();
    // Loads the first usable candidate; false when none gave a site.
    bool _try_autoload_regions_json(const QStringList &candidates = regions_json_candidates(),
                                    const RegionsLoader &loader = load_regions_for_window);
    void _apply_sites_and_regions(const QString &path, const QStringList &regions, const QString &default_site);
    QString loaded_path() const { return loaded_path_; }

    // ---- pickers ----
    const QStringList &sido_choices() const { return sido_choices_; }
    const QStringList &sigungu_choices() const { return sigungu_choices_; }
    const QStringList &dong_choices() const { return dong_choices_; }
    void _on_sido_change();
    void _on_sigungu_change();
    QString _current_region_string_display() const;
    QStringList _current_region_range_candidates() const;
    QStringList _article_leaf_regions_under(const QString &province, const QString &city) const;
    RegionTree tree() const;

    // ---- the article region list ----
    // address: none takes the address field, else the default board address.
    void _add_article_regions(const QStringList &regions, bool show_message = true,
                              const std::optional<QString> &address = std::nullopt);
    void _add_current_article_region();
    void _add_current_region_range();
    // selected_lines: the selected lines of the list view (display form is fine).
    void _remove_selected_article_regions(const QStringList &selected_lines);
    void _clear_selected_article_regions();
    void _set_article_category_to_default();
    void _apply_category_to_selected_article_regions(const QStringList &selected_lines);
    QString _category_for_selected_region(const QString &region) const;
    // Lines of the list view ("{region}  →  {cat}" or the region alone).
    QStringList article_region_display_lines() const;

    // ---- picks ----
    QString _pick_from_selected_article_regions();
    QString _region_for_precheck();
    QString _pick_article_region_for_naver();
    void _touch_recent_region(const QString &region);

    // ---- region-site map ----
    ResolvedRegion _resolve_region_and_profile(bool require_region = false, bool allow_region_only_random = true);
    ResolvedRegion _pick_random_region_from_mapping();
    std::optional<QString> _next_mapping_region_key();
    void _invalidate_mapping_cycle();

signals:
    void choices_changed();

private:
    void notify_list_changed();

    AppState &s_;
    UiHooks hooks_;
    QStringList sido_choices_, sigungu_choices_, dong_choices_;
    QString loaded_path_;
    bool filling_ = false;
};

} // namespace brevanta
