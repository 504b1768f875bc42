/*
 * Converts the AppState to the JSON configuration document and back. build_config_json starts from
 * the flat record of _cfg_from_ui without user_id and user_pw. It then adds underscore-prefixed
 * members for the region-site map, the random pools, flags, image and model settings, the
 * recent-output memory and the account profiles. restore_config_json checks size, syntax and the
 * top-level kind, then restores sections in a fixed order and throws UserError when a member has
 * the wrong JSON kind. Several members are read under either an underscore or a plain name, the
 * underscore name winning. Legacy cond1/cond2 pools are split into the current pools by
 * vocabulary.
 */
#include "core/state/config_json.h"

#include "common/app_constants.h"
#include "common/errors.h"
#include "common/json_file.h"
#include "common/text.h"
#include "content/vocab.h"

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

namespace {

// ---------- state -> JSON ----------

ordered_json variant_to_json(const QVariant &v)
{
    // All four integer types are written as one signed 64-bit JSON integer.
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toLongLong();
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::QString:
        return ss(v.toString());
    case QMetaType::QStringList:
        return qstring_list_to_json(v.toStringList());
    case QMetaType::QVariantList: {
        ordered_json arr = ordered_json::array();
        for (const QVariant &e : v.toList())
            arr.push_back(variant_to_json(e));
        return arr;
    }
    case QMetaType::QVariantMap: {
        ordered_json obj = ordered_json::object();
        const QVariantMap m = v.toMap();
        for (auto it = m.constBegin(); it != m.constEnd(); ++it)
            obj[ss(it.key())] = variant_to_json(it.value());
        return obj;
    }
    // An invalid or null variant of any other type becomes JSON null; anything else is written in
    // its string form.
    default:
        if (!v.isValid() || v.isNull())
            return nullptr;
        return ss(v.toString());
    }
}

ordered_json cfg_to_json(const Cfg &c, const QStringList &skip)
{
    // ordered_json keeps insertion order, so members follow c.keys(). Keys in skip are left out
    // entirely.
    ordered_json obj = ordered_json::object();
    for (const QString &k : c.keys())
        if (!skip.contains(k))
            obj[ss(k)] = variant_to_json(c.value(k));
    return obj;
}

// A stored 0 is written as the default instead: for example, ai_image_min 0 saves as 1, while 3
// saves as 3.
qint64 int_or(const IntVar &v, qint64 zero_default)
{
    const qint64 n = v.get();
    return n == 0 ? zero_default : n;
}

// ---------- JSON -> state ----------

QVariant json_to_variant(const ordered_json &v)
{
    if (v.is_string())
        return qs(v.get<std::string>());
    if (v.is_boolean())
        return v.get<bool>();
    // Integers stay qint64 and other numbers become double, so 5 and 5.0 restore as different
    // variant types.
    if (v.is_number_integer())
        return QVariant::fromValue(v.get<qint64>());
    if (v.is_number())
        return v.get<double>();
    if (v.is_array()) {
        // An array whose elements are all strings becomes a QStringList, and an empty array does
        // too, matching how variant_to_json writes lists. Any other element makes it a
        // QVariantList of converted elements.
        bool all_text = true;
        QVariantList items;
        for (const auto &e : v) {
            all_text = all_text && e.is_string();
            items.append(json_to_variant(e));
        }
        if (all_text) {
            QStringList texts;
            for (const QVariant &e : items)
                texts.append(e.toString());
            return texts;
        }
        return items;
    }
    if (v.is_object()) {
        QVariantMap m;
        for (auto it = v.begin(); it != v.end(); ++it)
            m.insert(qs(it.key()), json_to_variant(it.value()));
        return m;
    }
    // Null and any remaining kind give an invalid QVariant, which variant_to_json writes back as
    // null.
    return QVariant();
}

bool truthy(const ordered_json &v)
{
    // Null, false, 0, 0.0, "" and empty arrays or objects are false. Every non-empty string is
    // true, so "0" or "false" as text turns a flag on.
    if (v.is_null())
        return false;
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_number_integer())
        return v.get<qint64>() != 0;
    if (v.is_number())
        return v.get<double>() != 0.0;
    if (v.is_string())
        return !v.get<std::string>().empty();
    return !v.empty(); // arrays and objects
}

const ordered_json *member(const ordered_json &doc, const char *key)
{
    auto it = doc.find(key);
    return it == doc.end() ? nullptr : &*it;
}

// The first of the two names that is present (the underscore member wins).
const ordered_json *member_either(const ordered_json &doc, const char *first, const char *second)
{
    if (const ordered_json *m = member(doc, first))
        return m;
    return member(doc, second);
}

// The message names the member and the expected kind; the function never returns.
[[noreturn]] void wrong_kind(const char *key, const QString &wanted)
{
    throw UserError(u"설정 파일의 '%1' 값은 %2이어야 합니다."_s.arg(QString::fromLatin1(key), wanted));
}

// Absent and null both mean no value (nullptr); any other non-array kind throws.
const ordered_json *array_member(const ordered_json &doc, const char *key)
{
    const ordered_json *m = member(doc, key);
    if (!m || m->is_null())
        return nullptr;
    if (!m->is_array())
        wrong_kind(key, u"목록(배열)"_s);
    return m;
}

// A limit of -1 means no cap. A limit keeps the first entries in file order: 30 stored titles with
// limit 20 restore only the first 20.
QStringList texts_of(const ordered_json &arr, qsizetype limit = -1)
{
    QStringList out;
    for (const auto &e : arr) {
        if (limit >= 0 && out.size() >= limit)
            break;
        out.append(json_to_qstring(e));
    }
    return out;
}

void restore_text(const ordered_json &doc, const char *key, TextVar &var)
{
    const ordered_json *m = member(doc, key);
    if (!m || m->is_null())
        return;
    // Numbers and booleans are accepted and converted to text; only arrays and objects are
    // rejected.
    if (m->is_array() || m->is_object())
        wrong_kind(key, u"문자열"_s);
    var.set(json_to_qstring(*m));
}

void restore_int(const ordered_json &doc, const char *key, IntVar &var)
{
    const ordered_json *m = member(doc, key);
    if (!m || m->is_null())
        return;
    // An integer is set directly, while a string or a floating number goes through the variable's
    // set_text parsing. Booleans and containers throw.
    if (m->is_number_integer())
        var.set(m->get<qint64>());
    else if (m->is_string() || m->is_number())
        var.set_text(json_to_qstring(*m));
    else
        wrong_kind(key, u"정수"_s);
}

void restore_flag(const ordered_json *m, FlagVar &var)
{
    // A present member always sets the flag, so a null in the file turns it off. An absent member
    // leaves the flag as it is.
    if (m)
        var.set(truthy(*m));
}

// Text members whose empty or missing value falls back to a default.
void restore_text_or(const ordered_json *m, const char *key, TextVar &var, const QString &fallback)
{
    if (m && (m->is_array() || m->is_object()))
        wrong_kind(key, u"문자열"_s);
    // An absent member, or one whose text is empty, gives the fallback: a missing
    // _mapping_pick_mode becomes 셔플순환.
    const QString v = m ? json_to_qstring(*m) : QString();
    var.set(v.isEmpty() ? fallback : v);
}

void restore_region_site_map(AppState &s, const ordered_json &doc)
{
    const ordered_json *m = member(doc, "_region_site_map");
    if (!m || m->is_null())
        return;
    if (!m->is_object())
        wrong_kind("_region_site_map", u"객체"_s);
    // The whole map is replaced in file order. A non-object entry is kept with is_object false and
    // an empty profile, so build_config_json later drops it. The mapping cycle is reset along with
    // the map.
    QList<RegionSiteEntry> entries;
    for (auto it = m->begin(); it != m->end(); ++it) {
        RegionSiteEntry e;
        e.key = qs(it.key());
        e.is_object = it.value().is_object();
        if (e.is_object)
            for (auto p = it.value().begin(); p != it.value().end(); ++p)
                e.profile.set(qs(p.key()), json_to_variant(p.value()));
        entries.append(e);
    }
    s.region_site_map = entries;
    s._mapping_cycle.clear();
    emit s.region_site_map_changed();
}

void restore_rand_pools(AppState &s, const ordered_json &doc)
{
    const ordered_json *m = member(doc, "_rand_pools");
    if (!m || m->is_null())
        return;
    if (!m->is_object())
        wrong_kind("_rand_pools", u"객체"_s);
    QHash<QString, QStringList> pools;
    // Every known pool key starts empty, so a pool the file omits ends up empty rather than
    // keeping its old values.
    for (const QString &key : AppState::pool_keys())
        pools.insert(key, {});
    // Blank values and duplicates are dropped while file order is kept.
    auto add = [&pools](const QString &key, const QString &value) {
        QStringList &p = pools[key];
        if (!value.isEmpty() && !p.contains(value))
            p.append(value);
    };
    for (auto it = m->begin(); it != m->end(); ++it) {
        const QString key = qs(it.key());
        // cond1/cond2 are not pool keys but are still read. Each value is routed by vocabulary
        // membership: a cond1 value in SYMPTOMS goes to symptom, one in both SYMPTOMS and REQUESTS
        // goes to both pools, and one in neither is dropped. Other unknown keys are skipped.
        const bool legacy = key == u"cond1"_s || key == u"cond2"_s;
        if (!pools.contains(key) && !legacy)
            continue;
        // A null pool is skipped and stays empty.
        if (it.value().is_null())
            continue;
        if (!it.value().is_array())
            throw UserError(u"설정 파일의 '_rand_pools' 안 '%1' 값은 목록(배열)이어야 합니다."_s.arg(key));
        for (const QString &v : texts_of(it.value())) {
            if (key == u"cond1"_s) {
                if (SYMPTOMS.contains(v))
                    add(u"symptom"_s, v);
                if (REQUESTS.contains(v))
                    add(u"request"_s, v);
            } else if (key == u"cond2"_s) {
                if (REFRIGERANTS.contains(v))
                    add(u"refrigerant"_s, v);
                if (WORKS.contains(v))
                    add(u"work"_s, v);
            } else {
                add(key, v);
            }
        }
    }
    s.rand_pools = pools;
    emit s.rand_pools_changed();
}

void restore_recent_posts(AppState &s, const ordered_json &arr)
{
    // Keeps at most 20 entries. Object entries supply time, region and title; any other element
    // becomes a post with only a title.
    QList<RecentPost> posts;
    for (const auto &e : arr) {
        if (posts.size() >= 20)
            break;
        if (e.is_object())
            posts.append({json_str(e, "time"), json_str(e, "region"), json_str(e, "title")});
        else
            posts.append({QString(), QString(), json_to_qstring(e)});
    }
    s._recent_posts = posts;
}

} // namespace

QByteArray build_config_json(AppState &s)
{
    Cfg c = s._cfg_from_ui();
    // user_id and user_pw are kept out of the top level here, and out of each site profile below.
    ordered_json doc = cfg_to_json(c, {u"user_id"_s, u"user_pw"_s});

    ordered_json site_map = ordered_json::object();
    // Only entries that were objects when loaded are written, so a load followed by a save drops
    // the others.
    for (const RegionSiteEntry &e : std::as_const(s.region_site_map))
        if (e.is_object)
            site_map[ss(e.key)] = cfg_to_json(e.profile, {u"user_id"_s, u"user_pw"_s});
    doc["_region_site_map"] = site_map;

    ordered_json pools = ordered_json::object();
    // Pools are written in pool_keys() order with every key present; a missing pool is written as
    // an empty array.
    for (const QString &key : AppState::pool_keys())
        pools[ss(key)] = qstring_list_to_json(s.rand_pools.value(key));
    doc["_rand_pools"] = pools;
    doc["_auto_random_on"] = s.auto_random_on.get();
    doc["_region_only_random_on"] = s.region_only_random_on.get();
    doc["_article_region_random_on"] = s.article_region_random_on.get();
    // _get_selected_article_regions stores its cleaned list back, so saving also normalises the
    // in-memory region list.
    doc["_selected_article_regions"] = qstring_list_to_json(s._get_selected_article_regions());
    doc["_naver_region_category_map"] = ss(s._get_naver_region_category_map_text());
    doc["_extra_images_insert_middle"] = s.extra_images_insert_middle.get();
    doc["_mapping_pick_mode"] = ss(s.mapping_pick_mode.get());
    doc["_strict_title_keyword"] = s.strict_title_keyword.get();
    doc["_ai_image_on"] = s.ai_image_on.get();
    doc["_ai_image_model"] = ss(s.ai_image_model.get());
    doc["_ai_image_style"] = ss(s.ai_image_style.get());
    doc["_ai_image_quality"] = ss(s.ai_image_quality.get());
    doc["_ai_image_size"] = ss(s.ai_image_size.get());
    doc["_ai_image_min"] = int_or(s.ai_image_min, 1);
    doc["_ai_image_max"] = int_or(s.ai_image_max, 2);
    doc["_use_openai"] = s.use_openai.get();
    doc["_openai_model"] = ss(s.openai_model.get());
    doc["_title_style"] = ss(s.title_style_var.get());
    doc["_recent_regions"] = qstring_list_to_json(s._recent_regions);
    doc["_recent_titles"] = qstring_list_to_json(s._recent_titles);
    doc["_recent_body_openings"] = qstring_list_to_json(s._recent_body_openings);
    doc["_recent_bodies"] = qstring_list_to_json(s._recent_bodies);
    ordered_json posts = ordered_json::array();
    for (const RecentPost &p : std::as_const(s._recent_posts))
        posts.push_back({{"time", ss(p.time)}, {"region", ss(p.region)}, {"title", ss(p.title)}});
    doc["_recent_posts"] = posts;
    doc["_naver_account_profiles"] = ss(s._get_naver_account_profile_text());
    doc["_naver_profile_rotate_on"] = s.naver_profile_rotate_on.get();
    const QString pick = s.naver_profile_pick_mode.get();
    // An empty pick mode is saved as 랜덤선택, the same fallback the restore side applies.
    doc["_naver_profile_pick_mode"] = ss(pick.isEmpty() ? u"랜덤선택"_s : pick);
    return dump_json(doc);
}

void restore_config_json(AppState &s, const QByteArray &bytes)
{
    // The size is checked again here because the bytes do not have to come from read_limited.
    if (bytes.size() > MAX_CONFIG_BYTES)
        throw UserError(u"설정 파일이 너무 큽니다 (%1바이트, 최대 %2바이트)."_s.arg(bytes.size()).arg(MAX_CONFIG_BYTES));
    QString why;
    const auto parsed = parse_json(bytes, &why);
    if (!parsed)
        throw UserError(why);
    const ordered_json &doc = *parsed;
    if (!doc.is_object())
        throw UserError(u"설정 파일의 내용은 JSON 객체({ ... })여야 합니다."_s);

    // Each section below may throw, so an error leaves the earlier sections applied and the later
    // ones at their previous values.
    restore_region_site_map(s, doc);
    restore_text(doc, "login_url", s.login_url);
    restore_text(doc, "board_url", s.board_url);
    restore_text(doc, "top_image_dir", s.top_image_dir);
    restore_text(doc, "extra_image_dir", s.extra_image_dir);
    restore_int(doc, "extra_images_min", s.extra_min);
    restore_int(doc, "extra_images_max", s.extra_max);
    restore_text(doc, "user_data_dir", s.user_data_dir);
    restore_text(doc, "chrome_binary", s.chrome_binary);
    restore_flag(member(doc, "driver_auto_match"), s.driver_auto_match);
    restore_rand_pools(s, doc);
    restore_flag(member(doc, "_auto_random_on"), s.auto_random_on);
    restore_flag(member(doc, "_region_only_random_on"), s.region_only_random_on);
    restore_flag(member_either(doc, "_article_region_random_on", "article_region_random_on"),
                 s.article_region_random_on);

    // The underscore name is used whenever it is present, otherwise the plain name. array_member
    // treats null or absent as nothing to restore.
    const char *regions_key = member(doc, "_selected_article_regions") ? "_selected_article_regions"
                                                                        : "selected_article_regions";
    if (const ordered_json *arr = array_member(doc, regions_key)) {
        // The list and its cycle are replaced only when an array is present. Blank entries are
        // dropped before add_article_regions_silently takes the rest.
        s.selected_article_regions.clear();
        s._article_region_cycle.clear();
        QStringList regions;
        for (const QString &r : texts_of(*arr))
            if (!py_strip(r).isEmpty())
                regions.append(r);
        s.add_article_regions_silently(regions);
        emit s.article_regions_changed();
    }
    {
        const ordered_json *m = member_either(doc, "_naver_region_category_map", "naver_region_category_map");
        if (m && (m->is_array() || m->is_object()))
            wrong_kind("_naver_region_category_map", u"문자열"_s);
        // Unlike most members, an absent map clears the stored text.
        s._set_naver_region_category_map_text(m ? json_to_qstring(*m) : QString());
    }
    restore_flag(member_either(doc, "_extra_images_insert_middle", "extra_images_insert_middle"),
                 s.extra_images_insert_middle);
    // The profile text changes only when one of the two members is present.
    if (const ordered_json *m = member_either(doc, "_naver_account_profiles", "naver_account_profiles")) {
        if (m->is_array() || m->is_object())
            wrong_kind("_naver_account_profiles", u"문자열"_s);
        s._set_naver_account_profile_text(json_to_qstring(*m));
    }
    restore_flag(member_either(doc, "_naver_profile_rotate_on", "naver_profile_rotate_on"),
                 s.naver_profile_rotate_on);
    restore_flag(member_either(doc, "_continue_on_error", "continue_on_error"), s.continue_on_error);
    restore_text_or(member_either(doc, "_naver_profile_pick_mode", "naver_profile_pick_mode"),
                    "_naver_profile_pick_mode", s.naver_profile_pick_mode, u"랜덤선택"_s);
    restore_text_or(member(doc, "_mapping_pick_mode"), "_mapping_pick_mode", s.mapping_pick_mode, u"셔플순환"_s);
    restore_flag(member(doc, "_strict_title_keyword"), s.strict_title_keyword);
    restore_flag(member(doc, "_use_openai"), s.use_openai);
    restore_text_or(member(doc, "_openai_model"), "_openai_model", s.openai_model,
                    QString::fromUtf16(OPENAI_DEFAULT_MODEL));
    restore_text_or(member(doc, "_title_style"), "_title_style", s.title_style_var, u"다양성강화형"_s);
    // _recent_regions has no cap, while titles keep 20 entries and the body memories keep 12 each.
    if (const ordered_json *arr = array_member(doc, "_recent_regions"))
        s._recent_regions = texts_of(*arr);
    if (const ordered_json *arr = array_member(doc, "_recent_titles"))
        s._recent_titles = texts_of(*arr, 20);
    if (const ordered_json *arr = array_member(doc, "_recent_body_openings"))
        s._recent_body_openings = texts_of(*arr, 12);
    if (const ordered_json *arr = array_member(doc, "_recent_bodies"))
        s._recent_bodies = texts_of(*arr, 12);
    if (const ordered_json *arr = array_member(doc, "_recent_posts"))
        restore_recent_posts(s, *arr);
    // Emitted even when the file has no _recent_posts member.
    emit s.recent_posts_changed();
}

} // namespace brevanta
