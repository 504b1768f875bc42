// The post ledger's reader on any bytes: it never throws, keeps only entries with a time and
// an outcome, and never reports more entries and damaged lines than the text has lines;
// the day counts and the CSV of what it read hold up too.

#include "fuzz_entry.h"
#include "posting/ledger/ledger.h"

using namespace brevanta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const LedgerRead r = parse_ledger(bytes);
    fuzz::check(r.entries.size() + r.warnings.size() <= bytes.count('\n') + 1, "more results than lines");
    int published = 0, failed = 0;
    for (const LedgerEntry &e : r.entries) {
        fuzz::check(e.time.isValid(), "entry without a time");
        fuzz::check(!e.outcome.isEmpty(), "entry without an outcome");
        published += e.outcome == ledger_outcome::PUBLISHED;
        failed += e.outcome == ledger_outcome::FAILED;
    }
    if (!r.entries.isEmpty()) {
        const LedgerDayCounts day = ledger_day_counts(r.entries, r.entries.first().time.toLocalTime().date());
        fuzz::check(day.published <= published && day.failed <= failed, "day counts above the whole");
        fuzz::check(day.published + day.failed >= 0, "negative counts");
    }
    const QByteArray csv = ledger_csv(r.entries);
    fuzz::check(csv.startsWith("\xEF\xBB\xBF"), "CSV without its BOM");
    fuzz::check(ledger_select(r.entries, {}).size() == r.entries.size(), "an empty filter dropped entries");
    return 0;
}
