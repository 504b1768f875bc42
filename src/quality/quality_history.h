#pragma once
// The quality history: the most recent titles, regions, body openings, body signatures and
// quality warnings, newest first, kept in zelvano_quality_history.json in the user data
// folder so the diversity checks remember posts across restarts.
//
// The GUI thread and the posting worker both record posts, and the reset command runs on
// the GUI thread, so recording, saving and reset are serialised by one process-wide lock.
// The file is always replaced atomically: an interrupted save leaves the previous file.

#include <QString>
#include <QStringList>

namespace brevanta {

inline constexpr char16_t QUALITY_HISTORY_FILE_NAME[] = u"zelvano_quality_history.json";

inline constexpr int HISTORY_TITLES_LIMIT = 220;
inline constexpr int HISTORY_REGIONS_LIMIT = 80;
inline constexpr int HISTORY_OPENINGS_LIMIT = 80;
inline constexpr int HISTORY_BODIES_LIMIT = 80;
inline constexpr int HISTORY_WARNINGS_LIMIT = 100;

// Limits of the application's in-memory recent lists when the history is merged in.
inline constexpr int RECENT_TITLES_MERGE_LIMIT = 40;
inline constexpr int RECENT_REGIONS_MERGE_LIMIT = 10;
inline constexpr int RECENT_OPENINGS_MERGE_LIMIT = 20;
inline constexpr int RECENT_BODIES_MERGE_LIMIT = 20;

// The record, members in file order.
struct QualityHistory {
    QStringList titles;
    QStringList regions;
    QStringList body_openings;
    QStringList bodies;
    QStringList warnings;
    bool operator==(const QualityHistory &) const = default;
};

QString _quality_history_path();
QualityHistory _quality_empty_history();
// Missing or unusable file (unreadable, malformed, not UTF-8, byte-order mark, top level
// not an object): an empty record. Members of the wrong type load as empty lists.
QualityHistory _load_quality_history();
// Writes a cleaned copy of data; failures are logged, never thrown. Returns whether the
// file was written.
bool _save_quality_history(const QualityHistory &data);
// value (trimmed) in front, its older copies and empty entries removed, cut to limit; an
// empty value gives the first limit entries of items unchanged.
QStringList _quality_push_unique(const QStringList &items, const QString &value, int limit);

// Test seam: the function that puts the file's bytes on disk. nullptr restores the atomic
// JSON writer. Returns false with a reason on failure.
using QualityHistoryWriter = bool (*)(const QString &path, const QByteArray &bytes, QString *error);
void set_quality_history_writer(QualityHistoryWriter writer);

// The application's copy of the history (its `_quality_history`). Every operation takes the
// process-wide history lock, so it may be used from the GUI thread and the worker at once.
class QualityHistoryStore final {
public:
    QualityHistoryStore() = default;
    QualityHistoryStore(const QualityHistoryStore &) = delete;
    QualityHistoryStore &operator=(const QualityHistoryStore &) = delete;

    // A copy of the record (for the recent data of a generation).
    QualityHistory record() const;
    void set_record(const QualityHistory &record);

    // Loads the file into the record, then merges it behind the given in-memory lists
    // (trimmed, blanks and repeats dropped, cut to the merge limits).
    void load_and_merge(QStringList &recent_titles, QStringList &recent_regions,
                        QStringList &recent_body_openings, QStringList &recent_bodies);
    // Records one generated post (title, region, opening, signature, then the warnings of its
    // finishing pass) and saves the file.
    void remember(const QString &title, const QString &body, const QString &region,
                  const QStringList &last_quality_warnings);
    // Empties the record and saves it.
    void reset();

private:
    QualityHistory record_; // guarded by the history lock

};

// The names the application uses. App is any type with the members `_quality_history`
// (a QualityHistoryStore), `_recent_titles`, `_recent_regions`, `_recent_body_openings`,
// `_recent_bodies` and `_last_quality_warnings` (QStringList).
template <class App> void _merge_quality_history_into_app(App &app)
{
    app._quality_history.load_and_merge(app._recent_titles, app._recent_regions,
                                        app._recent_body_openings, app._recent_bodies);
    app._last_quality_warnings.clear();
}

template <class App>
void _remember_quality_history(App &app, const QString &title, const QString &body,
                               const QString &region = QString())
{
    app._quality_history.remember(title, body, region, app._last_quality_warnings);
}

template <class App> void _reset_quality_history(App &app)
{
    app._quality_history.reset();
}

} // namespace brevanta
