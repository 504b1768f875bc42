#pragma once
// Everything the user can set and everything the program remembers between actions, on the
// UI thread: the option variables, the other settings, the region lists, the site map, the
// recent-output memory and the rotations. No widget code here; widgets bind to the vars.
//
// `_cfg_from_ui()` builds the flat configuration record from this state for every action.

#include "common/cfg.h"
#include "content/content_args.h"
#include "core/state/vars.h"
#include "quality/recent_posts.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <QPair>

#include <atomic>
#include <functional>
#include <optional>

namespace brevanta {

// One option variable of the window: its ContentArgs field, its random pool and vocabulary.
struct OptionVar {
    QString pool_key;          // "job", "typ", "env", ... (rand_pools key)
    QString field;             // ContentArgs field name ("envv" for the premises)
    QString label;             // the window's label, "서비스", ...
    const QStringList *vocab;  // its vocabulary (content/vocab.h)
    TextVar *var;
};

// A site profile of the region-site map: an object of the configuration file, members in
// file order (login_url, board_url, user_id, user_pw, selectors: an object of cfg keys).
struct RegionSiteEntry {
    QString key;               // region key, e.g. "서울 강남구" or "서울 강남구 전체"
    Cfg profile;               // "selectors" is held as a QVariantMap
    bool is_object = true;     // entries that were not objects in the file are never saved
};

// One line of the recent posts memory.
struct RecentPost {
    QString time;   // "%Y-%m-%d %H:%M"
    QString region;
    QString title;
    bool operator==(const RecentPost &) const = default;
};

class AppState final : public QObject {
    Q_OBJECT
public:
    AppState();
    Q_DISABLE_COPY_MOVE(AppState)

    // ---- option variables (ContentArgs order minus the region) ----
    TextVar job_var, type_var, brand_var, env_var, symptom_var, request_var, refrigerant_var,
        work_var, length_var, style_var, title_style_var, tone_var, lang_var, timept_var,
        workers_var, floor_var, elev_var, equip_var, need_time_var, cost_var, as_var;
    TextVar company_var, phone_var;

    // ---- other settings ----
    TextVar login_url, board_url, user_id, user_pw;
    TextVar top_image_dir, extra_image_dir;
    IntVar extra_min, extra_max;
    FlagVar extra_images_insert_middle;
    FlagVar ai_image_on;
    TextVar ai_image_model, ai_image_style, ai_image_quality, ai_image_size;
    IntVar ai_image_min, ai_image_max;
    IntVar interval, jitter, max_posts;
    FlagVar continue_on_error; // "오류가 나도 다른 계정으로 계속": the loop goes on past failures
    FlagVar headless;
    TextVar user_data_dir, chrome_binary;
    FlagVar driver_auto_match; // "크롬 업데이트 시 드라이버 자동 맞춤"
    TextVar sel_uid, sel_pw, sel_lbtn, sel_wbtn, sel_title, sel_submit, sel_tareas, sel_iframes,
        sel_editables, sel_file_inputs;
    FlagVar auto_random_on, region_only_random_on, strict_title_keyword;
    TextVar mapping_pick_mode;
    FlagVar use_openai;
    TextVar openai_key, openai_model;
    FlagVar dry_run;
    FlagVar naver_blog_mode;
    TextVar naver_start_url, naver_blog_id, naver_category_name, naver_region_category_map;
    FlagVar naver_profile_rotate_on;
    TextVar naver_profile_pick_mode;
    FlagVar article_region_random_on;
    TextVar article_region_category_var;
    TextVar cmb_sido_var, cmb_sigungu_var, cmb_dong_var;
    TextVar current_status;
    TextVar title_var;

    // ---- plain state ----
    // Random candidate sets, one per pool key (pool_keys() order); kept in vocabulary order.
    QHash<QString, QStringList> rand_pools;
    QString default_site;
    QMap<QString, QMap<QString, QSet<QString>>> region_tree;
    QStringList article_regions;
    QStringList selected_article_regions;
    QHash<QString, QString> article_region_category_by_region;
    QStringList _article_region_cycle;
    QList<RegionSiteEntry> region_site_map;
    QStringList _mapping_cycle;
    QStringList _recent_regions;
    QStringList _recent_titles;
    QStringList _recent_body_openings;
    QStringList _recent_bodies;
    // The whole posts of this session (not saved): the next post avoids retelling them.
    ToldPosts _told_posts;
    QList<RecentPost> _recent_posts;
    QStringList _last_quality_warnings;
    std::atomic<bool> running{false};
    QString _naver_account_profile_text_cache;
    int _naver_profile_index = 0;
    QString _last_naver_profile_key;
    QString _current_naver_profile_key;

    // Region cleaner used wherever list entries become plain regions (tests may replace it).
    std::function<QString(const QString &)> clean_region;

    // ---- variable tables ----
    // The 21 pooled option variables in table order (job_var .. as_var).
    const QList<OptionVar> &options() const { return options_; }
    const OptionVar *option_by_pool_key(const QString &key) const;
    // The rand_pools keys in their fixed order.
    static const QStringList &pool_keys();
    // Every variable, in declaration order (for tests and generic tooling).
    QList<Var *> all_vars() const;
    // The variables whose changes schedule the automatic save, in the documented order.
    QList<Var *> watched_vars() const;

    // ---- the configuration record ----
    // Builds a new cfg. Throws UserError when an integer field is not a whole number.
    // Side effect: the article region list is cleaned (as _get_selected_article_regions).
    Cfg _cfg_from_ui();
    static QStringList _split_lines(const QString &text);
    // Puts a region-site profile into the record (non-empty values only). Returns cfg.
    static Cfg &_apply_profile_to_cfg(Cfg &cfg, const Cfg *profile);
    // The 23 current option values with the region (the picker region when none is given).
    ContentArgs _current_args_snapshot(const std::optional<QString> &region = std::nullopt) const;

    // ---- small state readers shared with the region and profile code ----
    // Region shown by the three pickers.
    QString _current_region_string_display() const;
    // The article region list cleaned, blank-free and unique; stored back and returned.
    QStringList _get_selected_article_regions();
    // "{region}={address}" lines of the listed regions with an address, else the stored map text.
    QString _get_naver_region_category_map_text();
    void _set_naver_region_category_map_text(const QString &text);
    // region -> address, later lines replacing earlier ones; keys in first-seen order.
    QList<QPair<QString, QString>> _parse_naver_region_category_map(const QString &text) const;
    // Adds regions to the article region list without a message; returns (added, updated).
    QPair<int, int> add_article_regions_silently(const QStringList &regions,
                                                 const QString &address = QString());
    QString _get_naver_account_profile_text() const { return _naver_account_profile_text_cache; }
    void _set_naver_account_profile_text(const QString &text);

    // A fresh copy of the region-site profile for a key, or nullptr.
    const RegionSiteEntry *site_entry(const QString &key) const;

signals:
    // Plain-state changes the views must show (the vars carry their own signals).
    void article_regions_changed();
    void recent_posts_changed();
    void region_site_map_changed();
    void profile_text_changed();
    void rand_pools_changed();

private:
    QList<OptionVar> options_;
};

// The board/login address normalisation of the regions file (`_norm_url`).
QString norm_board_url(const QString &address);

} // namespace brevanta
