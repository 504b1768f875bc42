// The quality history file on any bytes: the loader never throws, keeps its limits and
// cleaned entries, and what it saves loads back unchanged.

#include "common/text.h"
#include "fuzz_entry.h"
#include "fuzz_process.h"
#include "quality/quality_history.h"

#include <QByteArray>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

namespace {

// Bytes handed over by the last save through capture; cleared before each save so bytes left from
// an earlier input cannot satisfy the round-trip check.
QByteArray g_saved;

// Installed as the history writer, so a save records its bytes here instead of writing a file, and
// always reports success.
bool capture(const QString &, const QByteArray &bytes, QString *)
{
    g_saved = bytes;
    return true;
}

// Each loaded list must stay within its limit, and every entry must be non-empty with nothing
// py_strip would remove.
void check_list(const QStringList &items, int limit)
{
    fuzz::check(items.size() <= limit, "history list over its limit");
    for (const QString &s : items)
        fuzz::check(!s.isEmpty() && s == py_strip(s), "history entry not trimmed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Called for its side effect: before the history path is asked for, the user data folder
    // variable already names the scratch folder.
    fuzz::scratch_dir();
    set_quality_history_writer(&capture);
    const QString path = _quality_history_path();
    fuzz::check(fuzz::put_file(path, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))),
                "cannot write the scratch history file");

    const QualityHistory h = _load_quality_history();
    check_list(h.titles, HISTORY_TITLES_LIMIT);
    check_list(h.regions, HISTORY_REGIONS_LIMIT);
    check_list(h.body_openings, HISTORY_OPENINGS_LIMIT);
    check_list(h.bodies, HISTORY_BODIES_LIMIT);
    check_list(h.warnings, HISTORY_WARNINGS_LIMIT);

    // Save and load again: the record survives unchanged.
    g_saved.clear();
    fuzz::check(_save_quality_history(h), "saving a loaded history failed");
    // The captured bytes are written back by hand, since capture never wrote them, so the second
    // load reads what was saved.
    fuzz::check(fuzz::put_file(path, g_saved), "cannot write the saved history back");
    fuzz::check(_load_quality_history() == h, "saved history loads back different");

    // The application's merge keeps its own limits.
    QualityHistoryStore store;
    // The application's own title goes in first; after the merge it must still be present and at
    // the front.
    QStringList titles{u"앞 제목"_s}, regions, openings, bodies;
    // The file is restored to the raw input because the round trip above replaced it with the
    // saved bytes, and the store must read what the loader read.
    fuzz::check(fuzz::put_file(path, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))),
                "cannot write the scratch history file");
    store.load_and_merge(titles, regions, openings, bodies);
    fuzz::check(store.record() == h, "store record differs from the loader");
    fuzz::check(titles.size() <= RECENT_TITLES_MERGE_LIMIT && !titles.isEmpty()
                    && titles.first() == u"앞 제목"_s,
                "merged titles lost the application's entry or their limit");
    fuzz::check(regions.size() <= RECENT_REGIONS_MERGE_LIMIT && openings.size() <= RECENT_OPENINGS_MERGE_LIMIT
                    && bodies.size() <= RECENT_BODIES_MERGE_LIMIT,
                "merged list over its limit");
    return 0;
}
