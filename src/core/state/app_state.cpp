/*
 * Holds the window's editable values as named variables and turns them into the configuration and
 * content arguments that the runs use. The constructor gives each variable its default and pairs
 * the twenty-one choice fields, in pool_keys() order, with the vocabularies to build options_ and
 * empty random pools. _cfg_from_ui reads the integer fields first and then maps every field into a
 * Cfg, and _apply_profile_to_cfg lays an account profile over it. The article-region helpers keep
 * selected_article_regions and the region-to-category map in step, emitting
 * article_regions_changed when they change them.
 */
#include "core/state/app_state.h"

#include "posting/naver/urls.h"
#include "common/app_constants.h"
#include "common/dotenv.h"
#include "common/errors.h"
#include "common/text.h"
#include "content/region_names.h"
#include "content/regions_file.h"
#include "content/vocab.h"

#include <QRegularExpression>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

namespace {

// Joins the default selector lists one per line; _split_lines in _cfg_from_ui splits them apart
// again.
const QString LINE_BREAK = u"\n"_s;

// The value is stripped before the check, so a field holding only spaces also gets the fallback: "
// " with fallback "#uid" gives "#uid".
QString trimmed_or(const QString &value, const QString &fallback)
{
    const QString t = py_strip(value);
    return t.isEmpty() ? fallback : t;
}

// Only an exact zero is replaced: an interval of 0 becomes 30, while -5 passes through unchanged.
qint64 zero_becomes(qint64 value, qint64 replacement)
{
    return value == 0 ? replacement : value;
}

} // namespace

// Two checks apply. After stripping, the pattern accepts only an optional sign followed by digits,
// so "1.5", "" and "1e3" give nullopt. toLongLong then rejects digit strings outside the qint64
// range, such as a twenty-digit number, which also gives nullopt.
std::optional<qint64> IntVar::try_get() const
{
    static const QRegularExpression whole(u"^[+-]?[0-9]+$"_s);
    const QString t = py_strip(text_);
    if (!whole.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// Throws UserError with the field's label and its raw text; _cfg_from_ui relies on this to stop an
// action at the first bad integer.
qint64 IntVar::get() const
{
    if (auto v = try_get())
        return *v;
    throw UserError(u"'%1' 칸에는 정수를 입력하세요. (현재 값: '%2')"_s.arg(label_, text_));
}

// Used both for the form's addresses and for addresses a profile overrides, so both paths are
// normalised the same way.
QString norm_board_url(const QString &address)
{
    return _norm_url(address);
}

// Choice fields start at the first entry of their list, except length (third) and need time
// (second). Those use value(), which gives an empty string when the list is too short. openai_key
// starts from the OPENAI_API_KEY environment variable. The list-type selector fields start with
// several fallbacks, one per line.
AppState::AppState()
    : job_var(u"job_var"_s, JOBS.first()), type_var(u"type_var"_s, TYPES.first()),
      brand_var(u"brand_var"_s, BRANDS.first()), env_var(u"env_var"_s, ENVS.first()),
      symptom_var(u"symptom_var"_s, SYMPTOMS.first()), request_var(u"request_var"_s, REQUESTS.first()),
      refrigerant_var(u"refrigerant_var"_s, REFRIGERANTS.first()), work_var(u"work_var"_s, WORKS.first()),
      length_var(u"length_var"_s, LENGTHS.value(2)), style_var(u"style_var"_s, u"AI혼합형"_s),
      title_style_var(u"title_style_var"_s, u"다양성강화형"_s), tone_var(u"tone_var"_s, u"전문가"_s),
      lang_var(u"lang_var"_s, LANGS.first()), timept_var(u"timept_var"_s, TIMEPTS.first()),
      workers_var(u"workers_var"_s, WORKERS.first()), floor_var(u"floor_var"_s, FLOORS.first()),
      elev_var(u"elev_var"_s, ELEV.first()), equip_var(u"equip_var"_s, EQUIPS.first()),
      need_time_var(u"need_time_var"_s, TIMES.value(1)), cost_var(u"cost_var"_s, COSTS.first()),
      as_var(u"as_var"_s, AS_OPTS.first()),
      company_var(u"company_var"_s, QString::fromUtf16(DEFAULT_COMPANY)),
      phone_var(u"phone_var"_s, QString::fromUtf16(DEFAULT_PHONE)),
      login_url(u"login_url"_s), board_url(u"board_url"_s), user_id(u"user_id"_s), user_pw(u"user_pw"_s),
      top_image_dir(u"top_image_dir"_s), extra_image_dir(u"extra_image_dir"_s),
      extra_min(u"extra_min"_s, u"추가 이미지 최소"_s, 1), extra_max(u"extra_max"_s, u"추가 이미지 최대"_s, 3),
      extra_images_insert_middle(u"extra_images_insert_middle"_s, true), ai_image_on(u"ai_image_on"_s, false),
      ai_image_model(u"ai_image_model"_s, QString::fromUtf16(OPENAI_IMAGE_DEFAULT_MODEL)),
      ai_image_style(u"ai_image_style"_s, u"실사형"_s), ai_image_quality(u"ai_image_quality"_s, u"low"_s),
      ai_image_size(u"ai_image_size"_s, u"1024x1024"_s),
      ai_image_min(u"ai_image_min"_s, u"AI 이미지 최소 장수"_s, 1),
      ai_image_max(u"ai_image_max"_s, u"AI 이미지 최대 장수"_s, 2),
      interval(u"interval"_s, u"간격(초)"_s, 30), jitter(u"jitter"_s, u"지터(±초)"_s, 0),
      max_posts(u"max_posts"_s, u"최대 등록 수(0=무제한)"_s, 0),
      continue_on_error(u"continue_on_error"_s, false), headless(u"headless"_s, false),
      user_data_dir(u"user_data_dir"_s), chrome_binary(u"chrome_binary"_s),
      driver_auto_match(u"driver_auto_match"_s, true),
      sel_uid(u"sel_uid"_s, u"#uid"_s), sel_pw(u"sel_pw"_s, u"#upw"_s),
      sel_lbtn(u"sel_lbtn"_s, u"input.submit.btn.btn-inverse"_s),
      sel_wbtn(u"sel_wbtn"_s, QStringList{u"a.btn_img[href*='act=dispBoardWrite']"_s,
                                          u"a[href*='dispBoardWrite']"_s, u"a.btn-write"_s,
                                          u"button.btn-write"_s, u"#write_btn"_s}
                                  .join(LINE_BREAK)),
      sel_title(u"sel_title"_s, u"input#postTitle, input[name='title'], input[name='post_title']"_s),
      sel_submit(u"sel_submit"_s,
                 QStringList{u"input.bd_btn.blue.used[type='submit']"_s,
                             u"button.bd_btn.blue.used[type='submit']"_s, u"input[value='등록']"_s,
                             u"button[type='submit']"_s, u"button[onclick*='submit']"_s, u".xe-submit"_s,
                             u".btn.submit"_s, u".btn_submit"_s, u"a.bd_btn.blue.used"_s}
                     .join(LINE_BREAK)),
      sel_tareas(u"sel_tareas"_s,
                 QStringList{u"textarea#content"_s, u"textarea[name='content']"_s,
                             u"textarea[name='message']"_s, u"textarea[name='body']"_s}
                     .join(LINE_BREAK)),
      sel_iframes(u"sel_iframes"_s,
                  QStringList{u"iframe"_s, u".xpress-editor iframe"_s, u".xe_content iframe"_s}.join(LINE_BREAK)),
      sel_editables(u"sel_editables"_s, QStringList{u"[contenteditable='true']"_s, u"body"_s}.join(LINE_BREAK)),
      sel_file_inputs(u"sel_file_inputs"_s,
                      QStringList{u"#xe-fileupload"_s, u"input[name='Filedata']"_s,
                                  u"span.xefu-btn input[type='file']"_s, u"input[type='file'][multiple]"_s,
                                  u"input[type='file']"_s}
                          .join(LINE_BREAK)),
      auto_random_on(u"auto_random_on"_s, true), region_only_random_on(u"region_only_random_on"_s, false),
      strict_title_keyword(u"strict_title_keyword"_s, true),
      mapping_pick_mode(u"mapping_pick_mode"_s, u"셔플순환"_s),
      use_openai(u"use_openai"_s, use_openai_default()),
      openai_key(u"openai_key"_s, qEnvironmentVariable("OPENAI_API_KEY")),
      openai_model(u"openai_model"_s, QString::fromUtf16(OPENAI_DEFAULT_MODEL)), dry_run(u"dry_run"_s, false),
      naver_blog_mode(u"naver_blog_mode"_s, true),
      naver_start_url(u"naver_start_url"_s, naver_home_url()),
      naver_blog_id(u"naver_blog_id"_s), naver_category_name(u"naver_category_name"_s),
      naver_region_category_map(u"naver_region_category_map"_s),
      naver_profile_rotate_on(u"naver_profile_rotate_on"_s, true),
      naver_profile_pick_mode(u"naver_profile_pick_mode"_s, u"랜덤선택"_s),
      article_region_random_on(u"article_region_random_on"_s, false),
      article_region_category_var(u"article_region_category_var"_s), cmb_sido_var(u"cmb_sido_var"_s),
      cmb_sigungu_var(u"cmb_sigungu_var"_s), cmb_dong_var(u"cmb_dong_var"_s, u"전체"_s),
      current_status(u"current_status"_s), title_var(u"title_var"_s), clean_region(_clean_region_display_value)
{
    // The order here must match both vocabularies() and pool_keys(): entry i of each describes the
    // same field, so reordering one list alone binds a vocabulary to the wrong variable.
    TextVar *vars[] = {&job_var,       &type_var,      &brand_var,  &env_var,      &symptom_var, &request_var,
                       &refrigerant_var, &work_var,    &length_var, &style_var,    &title_style_var,
                       &tone_var,      &lang_var,      &timept_var, &workers_var,  &floor_var,   &elev_var,
                       &equip_var,     &need_time_var, &cost_var,   &as_var};
    const QList<Vocabulary> &vocabs = vocabularies();
    // The assertion only checks in debug builds; the loop below reads indexes 0 to 20 of both
    // lists either way.
    Q_ASSERT(vocabs.size() == 21);
    for (int i = 0; i < 21; ++i) {
        const Vocabulary &v = vocabs.at(i);
        // Each option keeps a pointer to a variable inside this object, so the pointer is valid
        // only while this AppState lives at its address.
        options_.append({pool_keys().at(i), QString::fromLatin1(v.field), v.label, v.values, vars[i]});
        // Every option gets an empty random pool under the same key.
        rand_pools.insert(pool_keys().at(i), QStringList());
    }
}

// Built once on first use; index i names the pool of vars[i] in the constructor.
const QStringList &AppState::pool_keys()
{
    static const QStringList keys{u"job"_s,         u"typ"_s,       u"brand"_s,   u"env"_s,     u"symptom"_s,
                                  u"request"_s,     u"refrigerant"_s, u"work"_s,  u"length"_s,  u"style"_s,
                                  u"title_style"_s, u"tone"_s,      u"lang"_s,    u"timept"_s,  u"workers"_s,
                                  u"floor"_s,       u"elev"_s,      u"equip"_s,   u"need_time"_s, u"cost"_s,
                                  u"asopt"_s};
    return keys;
}

// A linear search over options_; gives nullptr for an unknown key.
const OptionVar *AppState::option_by_pool_key(const QString &key) const
{
    for (const OptionVar &o : options_)
        if (o.pool_key == key)
            return &o;
    return nullptr;
}

// const_cast lets a const AppState hand out mutable pointers to its own variables. The option
// variables come first in pool order, then every other field.
QList<Var *> AppState::all_vars() const
{
    QList<Var *> out;
    auto *self = const_cast<AppState *>(this);
    for (const OptionVar &o : options_)
        out.append(o.var);
    out << &self->company_var << &self->phone_var << &self->login_url << &self->board_url << &self->user_id
        << &self->user_pw << &self->top_image_dir << &self->extra_image_dir << &self->extra_min
        << &self->extra_max << &self->extra_images_insert_middle << &self->ai_image_on << &self->ai_image_model
        << &self->ai_image_style << &self->ai_image_quality << &self->ai_image_size << &self->ai_image_min
        << &self->ai_image_max << &self->interval << &self->jitter << &self->max_posts << &self->continue_on_error
        << &self->headless << &self->user_data_dir << &self->chrome_binary << &self->driver_auto_match
        << &self->sel_uid << &self->sel_pw << &self->sel_lbtn
        << &self->sel_wbtn << &self->sel_title << &self->sel_submit << &self->sel_tareas << &self->sel_iframes
        << &self->sel_editables << &self->sel_file_inputs << &self->auto_random_on
        << &self->region_only_random_on << &self->strict_title_keyword << &self->mapping_pick_mode
        << &self->use_openai << &self->openai_key << &self->openai_model << &self->dry_run
        << &self->naver_blog_mode << &self->naver_start_url << &self->naver_blog_id
        << &self->naver_category_name << &self->naver_region_category_map << &self->naver_profile_rotate_on
        << &self->naver_profile_pick_mode << &self->article_region_random_on
        << &self->article_region_category_var << &self->cmb_sido_var << &self->cmb_sigungu_var
        << &self->cmb_dong_var << &self->current_status << &self->title_var;
    return out;
}

// A subset of all_vars in a different order: user_id, user_pw, openai_key, dry_run, the selector
// fields, the region combo values, current_status and title_var appear only in all_vars.
QList<Var *> AppState::watched_vars() const
{
    auto *self = const_cast<AppState *>(this);
    QList<Var *> out;
    out << &self->login_url << &self->board_url << &self->headless << &self->interval << &self->jitter
        << &self->max_posts << &self->user_data_dir << &self->chrome_binary << &self->driver_auto_match
        << &self->top_image_dir
        << &self->extra_image_dir << &self->extra_min << &self->extra_max;
    for (const OptionVar &o : options_)
        out.append(o.var);
    out << &self->company_var << &self->phone_var << &self->auto_random_on << &self->region_only_random_on
        << &self->article_region_random_on << &self->mapping_pick_mode << &self->strict_title_keyword
        << &self->extra_images_insert_middle << &self->ai_image_on << &self->ai_image_model
        << &self->ai_image_style << &self->ai_image_quality << &self->ai_image_size << &self->ai_image_min
        << &self->ai_image_max << &self->use_openai << &self->openai_model << &self->naver_blog_mode
        << &self->naver_start_url << &self->naver_blog_id << &self->naver_category_name
        << &self->naver_profile_rotate_on << &self->naver_profile_pick_mode << &self->continue_on_error;
    return out;
}

// Strips each line and drops blank ones, so a selector list with empty lines keeps only real
// entries.
QStringList AppState::_split_lines(const QString &text)
{
    return nonempty_stripped_lines(text);
}

Cfg AppState::_cfg_from_ui()
{
    // Integers first: a field that is not a whole number stops the action before anything else.
    const qint64 interval_sec = zero_becomes(interval.get(), 30);
    // jitter and max_posts keep a zero as given; per the field's label, a max_posts of 0 means
    // unlimited.
    const qint64 jitter_sec = jitter.get();
    const qint64 max_posts_n = max_posts.get();
    // A zero minimum or maximum becomes the constructor's default: 1 and 3 for extra images, 1 and
    // 2 for AI images.
    const qint64 extra_images_min = zero_becomes(extra_min.get(), 1);
    const qint64 extra_images_max = zero_becomes(extra_max.get(), 3);
    const qint64 ai_min = zero_becomes(ai_image_min.get(), 1);
    const qint64 ai_max = zero_becomes(ai_image_max.get(), 2);

    Cfg c;
    // Addresses go through norm_board_url; the account fields are only stripped.
    c.set(u"login_url"_s, norm_board_url(login_url.get()));
    c.set(u"board_url"_s, norm_board_url(board_url.get()));
    c.set(u"user_id"_s, py_strip(user_id.get()));
    c.set(u"user_pw"_s, py_strip(user_pw.get()));
    c.set(u"headless"_s, headless.get());
    c.set(u"interval_sec"_s, interval_sec);
    c.set(u"interval_jitter_sec"_s, jitter_sec);
    c.set(u"max_posts"_s, max_posts_n);
    c.set(u"continue_on_error"_s, continue_on_error.get());
    c.set(u"user_data_dir"_s, py_strip(user_data_dir.get()));
    c.set(u"chrome_binary"_s, py_strip(chrome_binary.get()));
    c.set(u"driver_auto_match"_s, driver_auto_match.get());
    // A single-selector field keeps its whole text as one string even when it holds several lines.
    // Only a blank field falls back, and selector_write_btn then gets just the first of its
    // default lines.
    c.set(u"selector_uid"_s, trimmed_or(sel_uid.get(), u"#uid"_s));
    c.set(u"selector_pw"_s, trimmed_or(sel_pw.get(), u"#upw"_s));
    c.set(u"selector_login_btn"_s, trimmed_or(sel_lbtn.get(), u"input.submit.btn.btn-inverse"_s));
    c.set(u"selector_write_btn"_s, trimmed_or(sel_wbtn.get(), u"a.btn_img[href*='act=dispBoardWrite']"_s));
    c.set(u"selector_title"_s, trimmed_or(sel_title.get(), u"input#postTitle"_s));
    // The list fields are split per line and may come out as empty lists when the field is blank.
    c.set(u"selector_submit_list"_s, _split_lines(sel_submit.get()));
    c.set(u"selector_textareas"_s, _split_lines(sel_tareas.get()));
    c.set(u"selector_iframes"_s, _split_lines(sel_iframes.get()));
    c.set(u"selector_editables"_s, _split_lines(sel_editables.get()));
    c.set(u"selector_file_inputs"_s, _split_lines(sel_file_inputs.get()));
    // company and phone are passed without stripping.
    c.set(u"company"_s, company_var.get());
    c.set(u"phone"_s, phone_var.get());
    c.set(u"top_image_dir"_s, py_strip(top_image_dir.get()));
    c.set(u"extra_image_dir"_s, py_strip(extra_image_dir.get()));
    c.set(u"extra_images_min"_s, extra_images_min);
    c.set(u"extra_images_max"_s, extra_images_max);
    c.set(u"ai_image_on"_s, ai_image_on.get());
    c.set(u"ai_image_model"_s, trimmed_or(ai_image_model.get(), QString::fromUtf16(OPENAI_IMAGE_DEFAULT_MODEL)));
    c.set(u"ai_image_style"_s, trimmed_or(ai_image_style.get(), u"실사형"_s));
    c.set(u"ai_image_quality"_s, trimmed_or(ai_image_quality.get(), u"low"_s));
    c.set(u"ai_image_size"_s, trimmed_or(ai_image_size.get(), u"1024x1024"_s));
    c.set(u"ai_image_min"_s, ai_min);
    c.set(u"ai_image_max"_s, ai_max);
    c.set(u"naver_blog_mode"_s, naver_blog_mode.get());
    c.set(u"naver_start_url"_s, trimmed_or(naver_start_url.get(), naver_home_url()));
    c.set(u"naver_blog_id"_s, py_strip(naver_blog_id.get()));
    c.set(u"naver_category_name"_s, py_strip(naver_category_name.get()));
    // This call and the next both go through _get_selected_article_regions, which may rewrite the
    // selection and emit article_regions_changed; that is why _cfg_from_ui is not const.
    c.set(u"naver_region_category_map"_s, _get_naver_region_category_map_text());
    c.set(u"extra_images_insert_middle"_s, extra_images_insert_middle.get());
    c.set(u"article_region_random_on"_s, article_region_random_on.get());
    c.set(u"selected_article_regions"_s, _get_selected_article_regions());
    c.set(u"naver_account_profiles"_s, _get_naver_account_profile_text());
    c.set(u"naver_profile_rotate_on"_s, naver_profile_rotate_on.get());
    c.set(u"naver_profile_pick_mode"_s, trimmed_or(naver_profile_pick_mode.get(), u"랜덤선택"_s));
    // Stored under the upper-case key DRY_RUN, unlike every other key here.
    c.set(u"DRY_RUN"_s, dry_run.get());
    return c;
}

namespace {
// Decides which profile selector values count as unset: invalid or null values, empty strings,
// lists and maps, and false booleans. Any other type counts as set, so a numeric 0 overrides,
// while a profile's false for a boolean is skipped.
bool is_empty_value(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().isEmpty();
    case QMetaType::QStringList:
        return v.toStringList().isEmpty();
    case QMetaType::QVariantList:
        return v.toList().isEmpty();
    case QMetaType::QVariantMap:
        return v.toMap().isEmpty();
    case QMetaType::Bool:
        return !v.toBool();
    default:
        return false;
    }
}
} // namespace

// Returns cfg untouched for a null or empty profile. From the top level, only the four account
// keys are taken, each only when non-empty, with the two addresses normalised. Everything else
// must sit in a "selectors" map whose keys are written into cfg as they stand. Example:
// {board_url: b, selectors: {selector_uid: "#id", selector_pw: ""}} sets board_url and
// selector_uid but leaves selector_pw alone.
Cfg &AppState::_apply_profile_to_cfg(Cfg &cfg, const Cfg *profile)
{
    if (!profile || profile->isEmpty())
        return cfg;
    for (const QString &key : {u"login_url"_s, u"board_url"_s, u"user_id"_s, u"user_pw"_s}) {
        const QString value = profile->text(key);
        if (value.isEmpty())
            continue;
        const bool address = key == u"login_url"_s || key == u"board_url"_s;
        cfg.set(key, address ? norm_board_url(value) : value);
    }
    const QVariant selectors = profile->value(u"selectors"_s);
    // A "selectors" entry of any other type is ignored.
    if (selectors.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = selectors.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            if (!is_empty_value(it.value()))
                cfg.set(it.key(), it.value());
    }
    return cfg;
}

// Each option's value is written to the ContentArgs field with the option's name. An explicit
// region wins over the one shown in the combo boxes, even when it is an empty string.
ContentArgs AppState::_current_args_snapshot(const std::optional<QString> &region) const
{
    ContentArgs a;
    for (const OptionVar &o : options_)
        *a.field_by_name(o.field) = o.var->get();
    a.company = company_var.get();
    a.phone = phone_var.get();
    a.region = region ? *region : _current_region_string_display();
    return a;
}

QString AppState::_current_region_string_display() const
{
    const QString sido = py_strip(cmb_sido_var.get());
    const QString sig = py_strip(cmb_sigungu_var.get());
    const QString dong = py_strip(cmb_dong_var.get());
    // With sido A: an empty sigungu gives "A 전체"; sigungu B and dong C give "A B C"; sigungu B
    // with an empty dong or "전체" gives "A B 전체". An empty sido gives an empty string whatever the
    // other two hold.
    if (sido.isEmpty())
        return QString();
    if (sig.isEmpty())
        return sido + u" 전체"_s;
    if (!dong.isEmpty() && dong != u"전체"_s)
        return sido + u' ' + sig + u' ' + dong;
    return sido + u' ' + sig + u" 전체"_s;
}

// Cleans each entry, then drops empty results and later duplicates, keeping first positions. The
// stored list is replaced, and the signal emitted, only when the result differs, so reading an
// already-clean selection changes nothing.
QStringList AppState::_get_selected_article_regions()
{
    QStringList out;
    for (const QString &entry : std::as_const(selected_article_regions)) {
        const QString r = clean_region(entry);
        if (!r.isEmpty() && !out.contains(r))
            out.append(r);
    }
    if (out != selected_article_regions) {
        selected_article_regions = out;
        emit article_regions_changed();
    }
    return out;
}

// Builds "region=category" lines from the selected regions that have a non-empty category, in
// selection order. The raw text field is used only when no selected region has one.
QString AppState::_get_naver_region_category_map_text()
{
    QStringList lines;
    for (const QString &rr : _get_selected_article_regions()) {
        const QString cat = py_strip(article_region_category_by_region.value(rr));
        if (!cat.isEmpty())
            lines.append(rr + u'=' + cat);
    }
    if (!lines.isEmpty())
        return lines.join(u'\n');
    return py_strip(naver_region_category_map.get());
}

// Blank lines and lines starting with "#" are skipped. Each other line is split at the first
// position of the first separator in list order that it contains: "A=>b" splits on "=>", but
// "A:b=c" splits on "=", because "=" is tried before ":". Lines with no separator, or with an
// empty region or address after cleaning, are dropped.
QList<QPair<QString, QString>> AppState::_parse_naver_region_category_map(const QString &text) const
{
    static const QStringList separators{u"→"_s, u"=>"_s, u"="_s, u":"_s, u","_s, u"\t"_s};
    QList<QPair<QString, QString>> out;
    for (const QString &raw : split_lines(text)) {
        const QString line = py_strip(raw);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        QString sep;
        for (const QString &s : separators)
            if (line.contains(s)) {
                sep = s;
                break;
            }
        if (sep.isEmpty())
            continue;
        const qsizetype at = line.indexOf(sep);
        const QString region = clean_region(line.left(at));
        // Runs of whitespace inside the address are collapsed.
        const QString address = collapse_ws(line.mid(at + sep.size()));
        if (region.isEmpty() || address.isEmpty())
            continue;
        bool replaced = false;
        // A repeated region takes the later address but keeps its first position in the result.
        for (auto &entry : out)
            if (entry.first == region) {
                entry.second = address;
                replaced = true;
            }
        if (!replaced)
            out.append({region, address});
    }
    return out;
}

// The raw text is always stored. Parsed entries add or overwrite per-region categories without
// removing others. The selection is filled from the text only when it was empty, which also resets
// the rotation cycle. Text that yields no entries emits nothing.
void AppState::_set_naver_region_category_map_text(const QString &text)
{
    naver_region_category_map.set(text);
    const auto entries = _parse_naver_region_category_map(text);
    if (entries.isEmpty())
        return;
    for (const auto &[region, address] : entries)
        article_region_category_by_region.insert(region, address);
    if (selected_article_regions.isEmpty()) {
        for (const auto &entry : entries)
            selected_article_regions.append(entry.first);
        _article_region_cycle.clear();
    }
    emit article_regions_changed();
}

// A blank address falls back to the category field and then to the category name; when all three
// are blank, regions are still added but no category is recorded. Returns (added, updated), where
// a region already selected counts as updated. For example, ["A", "A"] with nothing selected gives
// (1, 1). The cycle is reset and the signal emitted whenever either count is non-zero.
QPair<int, int> AppState::add_article_regions_silently(const QStringList &regions, const QString &address)
{
    QString cat = py_strip(address);
    if (cat.isEmpty()) {
        cat = py_strip(article_region_category_var.get());
        if (cat.isEmpty())
            cat = py_strip(naver_category_name.get());
    }
    int added = 0;
    int updated = 0;
    for (const QString &raw : regions) {
        const QString r = clean_region(raw);
        if (r.isEmpty())
            continue;
        if (!selected_article_regions.contains(r)) {
            selected_article_regions.append(r);
            ++added;
        } else {
            ++updated;
        }
        if (!cat.isEmpty())
            article_region_category_by_region.insert(r, cat);
    }
    if (added + updated > 0) {
        _article_region_cycle.clear();
        emit article_regions_changed();
    }
    return {added, updated};
}

// The cache comparison means setting the same text twice emits profile_text_changed only once.
void AppState::_set_naver_account_profile_text(const QString &text)
{
    if (text == _naver_account_profile_text_cache)
        return;
    _naver_account_profile_text_cache = text;
    emit profile_text_changed();
}

// Returns the first entry with a matching key, or nullptr; the pointer points into
// region_site_map, so it holds only while that list is unchanged.
const RegionSiteEntry *AppState::site_entry(const QString &key) const
{
    for (const RegionSiteEntry &e : region_site_map)
        if (e.key == key)
            return &e;
    return nullptr;
}

} // namespace brevanta
