#pragma once
// The post ledger: one JSON object per line in zelvano_post_ledger.jsonl in the user data
// folder, one line per posting attempt of the window, the loop and brevanta-cli. Lines are
// only ever appended (and pushed to disk at once), so a crash costs at most the line being
// written, and a damaged line is skipped on reading without costing the others. No line
// holds a password: the account is the profile label or the board account name.

#include "common/cfg.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace brevanta {

inline constexpr char16_t LEDGER_FILE_NAME[] = u"zelvano_post_ledger.jsonl";

namespace ledger_platform {
inline constexpr QStringView NAVER_CAFE = u"naver_cafe";
inline constexpr QStringView XE = u"xe";
} // namespace ledger_platform

namespace ledger_outcome {
inline constexpr QStringView PUBLISHED = u"published";
inline constexpr QStringView DRY_RUN = u"dry-run";
inline constexpr QStringView FAILED = u"failed";
} // namespace ledger_outcome

struct LedgerEntry {
    QDateTime time;   // local time with its offset
    QString platform; // ledger_platform
    QString target;   // cafe board address or XE board address
    QString account;  // Naver profile label or XE account name, never a password
    QString region;
    QString title;
    QString outcome;     // ledger_outcome
    QString reason;      // why it failed
    QString article_url; // the published article, when known
    bool operator==(const LedgerEntry &) const = default;
};

// <user data folder>/zelvano_post_ledger.jsonl
QString ledger_path();

// The entry for a post about to be attempted with this record: time, platform, target,
// account, region and title; the caller sets the outcome.
LedgerEntry ledger_entry_for_post(const Cfg &cfg, const QString &region, const QString &title,
                                  const QString &cafe_board);

// Appends one line and flushes it to disk. Every text in `secrets` is masked wherever it
// appears (a site may echo a typed password into an error text). False + reason on failure.
bool append_ledger_entry(const QString &path, const LedgerEntry &entry, const QStringList &secrets = {},
                         QString *error = nullptr);

// The whole step for a posting run: builds the entry, appends it to ledger_path() with the
// board password masked, and logs (never throws) when the file cannot be written.
void record_post_attempt(const Cfg &cfg, const QString &region, const QString &title,
                         const QString &cafe_board, QStringView outcome, const QString &reason = {},
                         const QString &article_url = {});

struct LedgerRead {
    QList<LedgerEntry> entries; // file order (oldest first)
    QStringList warnings;       // one per skipped line, in Korean
};
// Reads every intact line; a missing file is an empty ledger.
LedgerRead read_ledger(const QString &path);
// The same over the file's bytes: a last line without its newline (being written) is
// skipped without a warning.
LedgerRead parse_ledger(const QByteArray &all);

struct LedgerFilter {
    QString outcome; // empty: any
    QDate since;     // invalid: no lower bound (local dates, both ends included)
    QDate until;     // invalid: no upper bound
};
bool ledger_matches(const LedgerEntry &e, const LedgerFilter &f);
// Matching entries, newest first.
QList<LedgerEntry> ledger_select(const QList<LedgerEntry> &entries, const LedgerFilter &f);

// Attempts of one local day: published (dry runs left out) and failed.
struct LedgerDayCounts {
    int published = 0;
    int failed = 0;
    bool operator==(const LedgerDayCounts &) const = default;
};
LedgerDayCounts ledger_day_counts(const QList<LedgerEntry> &entries, const QDate &day);

// Display texts.
QString ledger_platform_label(const QString &platform); // "네이버 카페" / "XE 게시판"
QString ledger_outcome_label(const QString &outcome);   // "게시됨" / "드라이런" / "실패"
QString ledger_time_text(const QDateTime &t);           // "yyyy-MM-dd HH:mm:ss"

// CSV for Excel: UTF-8 with BOM, CRLF lines, a header row; cells that a spreadsheet would
// run as a formula are defused with a leading apostrophe.
QByteArray ledger_csv(const QList<LedgerEntry> &entries);

} // namespace brevanta
