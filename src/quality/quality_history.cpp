/*
 * Keeps the quality history record in memory and in a JSON file, guarded by one process-wide
 * mutex. Loading turns each known array member into trimmed text lists, skipping missing or
 * wrongly typed members. It cuts each list to its member's limit. Saving writes a cleaned copy in
 * MEMBERS order, through the injected writer when one is set. QualityHistoryStore updates its
 * record under the lock, then saves while still holding it, so a reset never overlaps a save.
 */
#include "quality/quality_history.h"

#include "common/json_file.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/text.h"
#include "content/region_names.h"
#include "quality/body_forms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <exception>
#include <mutex>

namespace brevanta {

namespace {

// One lock for the record and the file: recording, saving and reset never interleave.
std::mutex &history_lock()
{
    // A function-local static is built on first use, whichever thread calls first.
    static std::mutex mu;
    return mu;
}

// An atomic pointer, so a test can swap the writer while another thread saves.
std::atomic<QualityHistoryWriter> g_writer{nullptr};

struct Member {
    const char *name;
    QStringList QualityHistory::*list;
    int limit;
};

// The single table that ties file keys to record members and limits; load, save and cleaning all
// walk it, and its order is the key order in the file.
const Member MEMBERS[] = {
    {"titles", &QualityHistory::titles, HISTORY_TITLES_LIMIT},
    {"regions", &QualityHistory::regions, HISTORY_REGIONS_LIMIT},
    {"body_openings", &QualityHistory::body_openings, HISTORY_OPENINGS_LIMIT},
    {"bodies", &QualityHistory::bodies, HISTORY_BODIES_LIMIT},
    {"warnings", &QualityHistory::warnings, HISTORY_WARNINGS_LIMIT},
};

// An element as text the way the file's readers always took it: strings as they are,
// other values in their written form.
QString element_text(const ordered_json &v)
{
    // A JSON null becomes the text "None", and is then kept like any other entry.
    if (v.is_null())
        return u"None"_s;
    return json_to_qstring(v);
}

QStringList cleaned(const QStringList &items, int limit)
{
    return clean_recent_list(items).mid(0, limit);
}

QualityHistory cleaned(const QualityHistory &data)
{
    QualityHistory out;
    for (const Member &m : MEMBERS)
        out.*m.list = cleaned(data.*m.list, m.limit);
    return out;
}

// The caller must hold history_lock; both public savers take it before calling.
bool save_unlocked(const QualityHistory &data)
{
    QString error;
    bool ok = false;
    try {
        const QualityHistory clean = cleaned(data);
        ordered_json obj = ordered_json::object();
        for (const Member &m : MEMBERS)
            obj[m.name] = qstring_list_to_json(clean.*m.list);
        const QString path = _quality_history_path();
        // The folder is created before writing, whichever writer is used.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (const QualityHistoryWriter writer = g_writer.load())
            ok = writer(path, dump_json(obj), &error);
        else
            ok = write_json_file_atomic(path, obj, &error);
    } catch (const std::exception &e) {
        // Any exception inside becomes the logged reason, so a failed save only returns false.
        error = QString::fromUtf8(e.what());
    }
    if (!ok)
        log_warning(u"[QUALITY] 이력 저장 실패: %1"_s.arg(error));
    return ok;
}

// App entries first, then the history's, trimmed, blanks and repeats dropped, cut.
QStringList merged(const QStringList &app_list, const QStringList &history, int limit)
{
    // Repeats are dropped after concatenating, so an entry in both lists keeps its app position.
    return dedupe_keep_order(clean_recent_list(app_list) + clean_recent_list(history)).mid(0, limit);
}

} // namespace

QString _quality_history_path()
{
    const QString name = QString::fromUtf16(QUALITY_HISTORY_FILE_NAME);
    try {
        // user_data_dir may throw when its folder cannot be made; that case falls through to the
        // fallbacks below.
        return QDir(user_data_dir()).filePath(name);
    } catch (const std::exception &) {
    }
    // The usual folder could not be made: try once more under APPDATA, home or here.
    QString base = qEnvironmentVariable("APPDATA").trimmed();
    if (base.isEmpty())
        base = QDir::homePath();
    if (base.isEmpty())
        base = QDir::currentPath();
    const QString folder = QDir(base).filePath(QString::fromUtf16(APP_INTERNAL_NAME));
    if (QDir().mkpath(folder))
        return QDir(folder).filePath(name);
    // Reached only when the fallback folder could not be created.
    return QDir(QDir::currentPath()).filePath(name);
}

QualityHistory _quality_empty_history()
{
    return {};
}

QualityHistory _load_quality_history()
{
    QualityHistory out;
    try {
        QFile f(_quality_history_path());
        // A missing or unopenable file gives the empty record, like a malformed one.
        if (!f.exists() || !f.open(QIODevice::ReadOnly))
            return out;
        const QByteArray bytes = f.readAll();
        // A byte-order mark makes the file unusable, as for any other strict UTF-8 reader.
        if (bytes.startsWith("\xEF\xBB\xBF"))
            return out;
        const std::optional<ordered_json> doc = parse_json(bytes);
        if (!doc || !doc->is_object())
            return out;
        for (const Member &m : MEMBERS) {
            const auto it = doc->find(m.name);
            // A missing or non-array member stays an empty list, and the other members still load.
            if (it == doc->end() || !it->is_array())
                continue;
            QStringList items;
            for (const ordered_json &v : *it)
                items.append(element_text(v));
            out.*m.list = cleaned(items, m.limit);
        }
    } catch (const std::exception &) {
        // Any exception discards lists already read, so a partly loaded record is never returned.
        return {};
    }
    return out;
}

bool _save_quality_history(const QualityHistory &data)
{
    std::lock_guard<std::mutex> g(history_lock());
    return save_unlocked(data);
}

QStringList _quality_push_unique(const QStringList &items, const QString &value, int limit)
{
    const QString v = py_strip(value);
    // A blank value leaves the list as it is, not even trimmed, just cut; a negative limit gives
    // an empty list.
    if (v.isEmpty())
        return items.mid(0, std::max(0, limit));
    // Example: items "b", "a", " " with value " a " and limit 2 give "a", "b".
    QStringList out{v};
    for (const QString &item : items) {
        const QString t = py_strip(item);
        if (!t.isEmpty() && t != v)
            out.append(t);
    }
    return out.mid(0, std::max(0, limit));
}

void set_quality_history_writer(QualityHistoryWriter writer)
{
    g_writer.store(writer);
}

QualityHistory QualityHistoryStore::record() const
{
    std::lock_guard<std::mutex> g(history_lock());
    return record_;
}

void QualityHistoryStore::set_record(const QualityHistory &record)
{
    std::lock_guard<std::mutex> g(history_lock());
    record_ = record;
}

void QualityHistoryStore::load_and_merge(QStringList &recent_titles, QStringList &recent_regions,
                                         QStringList &recent_body_openings, QStringList &recent_bodies)
{
    std::lock_guard<std::mutex> g(history_lock());
    // The record is replaced by the file's contents, so a missing file empties it.
    record_ = _load_quality_history();
    recent_titles = merged(recent_titles, record_.titles, RECENT_TITLES_MERGE_LIMIT);
    recent_regions = merged(recent_regions, record_.regions, RECENT_REGIONS_MERGE_LIMIT);
    recent_body_openings = merged(recent_body_openings, record_.body_openings, RECENT_OPENINGS_MERGE_LIMIT);
    recent_bodies = merged(recent_bodies, record_.bodies, RECENT_BODIES_MERGE_LIMIT);
}

void QualityHistoryStore::remember(const QString &title, const QString &body, const QString &region,
                                   const QStringList &last_quality_warnings)
{
    // Cleaning and extraction run before the lock, so only the list updates and the save run under
    // it.
    const QString clean_title = py_strip(collapse_space_runs(title));
    const QString clean_region = _clean_region_display_value(region);
    const QString opening = _extract_body_opening(body);
    const QString signature = _extract_body_signature(body);

    std::lock_guard<std::mutex> g(history_lock());
    QualityHistory r = record_;
    r.titles = _quality_push_unique(r.titles, clean_title, HISTORY_TITLES_LIMIT);
    r.regions = _quality_push_unique(r.regions, clean_region, HISTORY_REGIONS_LIMIT);
    r.body_openings = _quality_push_unique(r.body_openings, opening, HISTORY_OPENINGS_LIMIT);
    r.bodies = _quality_push_unique(r.bodies, signature, HISTORY_BODIES_LIMIT);
    // Warnings are pushed one by one, so the last warning of the pass ends up first.
    for (const QString &w : last_quality_warnings)
        r.warnings = _quality_push_unique(r.warnings, w, HISTORY_WARNINGS_LIMIT);
    record_ = r;
    // A failed save is only logged; the updated record stays in memory.
    save_unlocked(record_);
}

void QualityHistoryStore::reset()
{
    std::lock_guard<std::mutex> g(history_lock());
    record_ = _quality_empty_history();
    save_unlocked(record_);
}

} // namespace brevanta
