/*
 * Builds, appends, reads, filters and exports the post ledger, which stores one JSON object per
 * line. Writing goes record_post_attempt → ledger_entry_for_post → append_ledger_entry → to_line,
 * which masks secrets before serialising. A process-wide mutex orders the appends made within this
 * program. Reading goes read_ledger → parse_ledger, and the entries then feed ledger_select,
 * ledger_day_counts or ledger_csv. The label functions turn the stored platform and outcome codes
 * into the Korean texts shown to users.
 */
#include "posting/ledger/ledger.h"

#include "common/json_file.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/random.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <mutex>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

// Orders appends between threads of this process only. Another process appending to the same file
// is not held back by it.
std::mutex g_append_mu;

// Replaces every occurrence of each non-empty secret with eight asterisks, one secret after
// another. With secrets ["ab", "abc"], the text "abc" becomes "********c", because the first
// secret is replaced first.
QString mask(QString text, const QStringList &secrets)
{
    for (const QString &s : secrets)
        if (!s.isEmpty())
            text.replace(s, u"********"_s);
    return text;
}

QByteArray to_line(const LedgerEntry &e, const QStringList &secrets)
{
    // Keep the offset so the file reads the same in any time zone.
    QDateTime t = e.time;
    // Setting the entry's own offset makes Qt::ISODate write that offset, such as +09:00, after
    // the seconds. The time is then read back unchanged in any zone.
    t.setOffsetFromUtc(e.time.offsetFromUtc());
    ordered_json o = ordered_json::object();
    // Every field, the time included, goes through mask, so a secret cannot survive in any column.
    auto put = [&](const char *key, const QString &v) { o[key] = mask(v, secrets).toStdString(); };
    put("time", t.toString(Qt::ISODate));
    put("platform", e.platform);
    put("target", e.target);
    put("account", e.account);
    put("region", e.region);
    put("title", e.title);
    put("outcome", e.outcome);
    put("reason", e.reason);
    put("article_url", e.article_url);
    // The trailing newline ends the record. parse_ledger treats a last piece without one as still
    // being written.
    return dump_json(o, -1) + '\n';
}

// Pushes Qt's buffer to the OS, then asks the OS to write the file to storage: _commit on Windows,
// fsync elsewhere. A failure of either step makes the append report failure.
bool sync_to_disk(QFile &f)
{
    if (!f.flush())
        return false;
#ifdef Q_OS_WIN
    return _commit(f.handle()) == 0;
#else
    return ::fsync(f.handle()) == 0;
#endif
}

// With defuse set, a cell starting with =, +, -, @, tab or CR gets a leading apostrophe, so "=1+1"
// becomes "'=1+1". Afterwards, a comma, quote or line break wraps the cell in quotes with inner
// quotes doubled, so a"b becomes "a""b".
QString csv_cell(const QString &v, bool defuse)
{
    QString s = v;
    if (defuse && !s.isEmpty() && QStringView(u"=+-@\t\r").contains(s.front()))
        s.prepend(u'\'');
    if (s.contains(u',') || s.contains(u'"') || s.contains(u'\n') || s.contains(u'\r'))
        s = u'"' + s.replace(u'"', u"\"\""_s) + u'"';
    return s;
}

} // namespace

QString ledger_path()
{
    return QDir(user_data_dir()).filePath(QString::fromUtf16(LEDGER_FILE_NAME));
}

LedgerEntry ledger_entry_for_post(const Cfg &cfg, const QString &region, const QString &title,
                                  const QString &cafe_board)
{
    LedgerEntry e;
    e.time = clock().local_now();
    e.region = region;
    e.title = title;
    // naver_blog_mode selects the cafe record. The target is the given cafe board, or
    // naver_category_name when the board is blank, and the account is the profile label. Otherwise
    // the XE board URL and user_id are recorded.
    if (cfg.flag(u"naver_blog_mode"_s)) {
        e.platform = ledger_platform::NAVER_CAFE.toString();
        e.target = cafe_board.trimmed().isEmpty() ? cfg.text(u"naver_category_name"_s).trimmed()
                                                  : cafe_board.trimmed();
        e.account = cfg.text(u"_naver_profile_name"_s).trimmed();
    } else {
        e.platform = ledger_platform::XE.toString();
        e.target = cfg.text(u"board_url"_s).trimmed();
        e.account = cfg.text(u"user_id"_s).trimmed();
    }
    return e;
}

bool append_ledger_entry(const QString &path, const LedgerEntry &entry, const QStringList &secrets,
                         QString *error)
{
    // The line is built before the lock is taken, so masking and serialising do not hold other
    // appenders back.
    QByteArray line = to_line(entry, secrets);
    std::lock_guard<std::mutex> g(g_append_mu);
    // mkpath's result is not checked. A folder that cannot be made shows up as the open failure
    // below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Unbuffered append: the line goes out in one write, so a reader (or the other
    // program, the window and the CLI may both post) never sees two lines interleaved.
    QFile f(path);
    // ReadWrite is needed so the last byte can be read back for the unfinished-line check.
    if (!f.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered)) {
        if (error)
            *error = u"등록 기록 파일을 열 수 없습니다: %1 (%2)"_s.arg(path, f.errorString());
        return false;
    }
    // A line cut short by a crash must not swallow this one.
    if (f.size() > 0 && f.seek(f.size() - 1)) {
        char last = '\n';
        if (f.read(&last, 1) == 1 && last != '\n')
            line.prepend('\n');
    }
    // A short write and a failed sync both return false. Bytes already written stay in the file;
    // parse_ledger later reports such a line as damaged, or skips it silently if it is the last
    // one.
    if (f.write(line) != line.size() || !sync_to_disk(f)) {
        if (error)
            *error = u"등록 기록을 쓰지 못했습니다: %1 (%2)"_s.arg(path, f.errorString());
        return false;
    }
    return true;
}

void record_post_attempt(const Cfg &cfg, const QString &region, const QString &title,
                         const QString &cafe_board, QStringView outcome, const QString &reason,
                         const QString &article_url)
{
    LedgerEntry e = ledger_entry_for_post(cfg, region, title, cafe_board);
    e.outcome = outcome.toString();
    e.reason = reason;
    e.article_url = article_url;
    QString err;
    // Both a std::exception and a false return end as one logged warning, so a ledger problem does
    // not stop the posting run.
    try {
        // Only the user_pw setting is passed as a secret to mask.
        if (append_ledger_entry(ledger_path(), e, {cfg.text(u"user_pw"_s)}, &err))
            return;
    } catch (const std::exception &ex) {
        err = QString::fromLocal8Bit(ex.what());
    }
    log_warning(u"등록 기록을 남기지 못했습니다: %1"_s.arg(err));
}

LedgerRead read_ledger(const QString &path)
{
    LedgerRead out;
    QFile f(path);
    // A missing file gives an empty result with no warning.
    if (!f.exists())
        return out;
    if (!f.open(QIODevice::ReadOnly)) {
        out.warnings << u"등록 기록 파일을 열 수 없습니다: %1"_s.arg(path);
        return out;
    }
    // The warnings are logged here and also returned to the caller.
    out = parse_ledger(f.readAll());
    for (const QString &w : out.warnings)
        log_warning(w);
    return out;
}

LedgerRead parse_ledger(const QByteArray &all)
{
    LedgerRead out;
    // A file ending in '\n' splits into a final empty piece, which is skipped. So only a final
    // piece that has content but no newline counts as unfinished.
    const QList<QByteArray> lines = all.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray raw = lines[i].trimmed();
        if (raw.isEmpty())
            continue;
        const bool last_unfinished = i == lines.size() - 1; // no newline yet: being written
        const auto j = parse_json(raw);
        if (!j || !j->is_object()) {
            if (!last_unfinished)
                out.warnings << u"등록 기록 %1번째 줄이 손상되어 건너뜁니다."_s.arg(i + 1);
            continue;
        }
        LedgerEntry e;
        e.time = QDateTime::fromString(json_str(*j, "time"), Qt::ISODate);
        e.platform = json_str(*j, "platform");
        e.target = json_str(*j, "target");
        e.account = json_str(*j, "account");
        e.region = json_str(*j, "region");
        e.title = json_str(*j, "title");
        e.outcome = json_str(*j, "outcome");
        e.reason = json_str(*j, "reason");
        e.article_url = json_str(*j, "article_url");
        // A line that parses but has an unreadable time or an empty outcome is treated as damaged
        // too.
        if (!e.time.isValid() || e.outcome.isEmpty()) {
            if (!last_unfinished)
                out.warnings << u"등록 기록 %1번째 줄이 손상되어 건너뜁니다."_s.arg(i + 1);
            continue;
        }
        out.entries << e;
    }
    return out;
}

bool ledger_matches(const LedgerEntry &e, const LedgerFilter &f)
{
    if (!f.outcome.isEmpty() && e.outcome != f.outcome)
        return false;
    // The date is taken in the entry's stored offset, while ledger_day_counts converts to local
    // time first. With since and until both set to day D, only entries dated D are kept.
    const QDate day = e.time.date();
    if (f.since.isValid() && day < f.since)
        return false;
    if (f.until.isValid() && day > f.until)
        return false;
    return true;
}

QList<LedgerEntry> ledger_select(const QList<LedgerEntry> &entries, const LedgerFilter &f)
{
    QList<LedgerEntry> out;
    for (const LedgerEntry &e : entries)
        if (ledger_matches(e, f))
            out << e;
    // Stable: lines of the same second keep their file order, reversed.
    std::reverse(out.begin(), out.end());
    std::stable_sort(out.begin(), out.end(),
                     [](const LedgerEntry &a, const LedgerEntry &b) { return a.time > b.time; });
    return out;
}

LedgerDayCounts ledger_day_counts(const QList<LedgerEntry> &entries, const QDate &day)
{
    LedgerDayCounts c;
    for (const LedgerEntry &e : entries) {
        // Times are converted to local time before the date is compared, so an entry written under
        // another offset counts on the local day it falls on.
        if (e.time.toLocalTime().date() != day)
            continue;
        // Dry runs and unknown outcomes are counted in neither field.
        if (e.outcome == ledger_outcome::PUBLISHED)
            ++c.published;
        else if (e.outcome == ledger_outcome::FAILED)
            ++c.failed;
    }
    return c;
}

QString ledger_platform_label(const QString &platform)
{
    if (platform == ledger_platform::NAVER_CAFE)
        return u"네이버 카페"_s;
    if (platform == ledger_platform::XE)
        return u"XE 게시판"_s;
    // An unknown code is shown as stored.
    return platform;
}

QString ledger_outcome_label(const QString &outcome)
{
    if (outcome == ledger_outcome::PUBLISHED)
        return u"게시됨"_s;
    if (outcome == ledger_outcome::DRY_RUN)
        return u"드라이런"_s;
    if (outcome == ledger_outcome::FAILED)
        return u"실패"_s;
    return outcome;
}

QString ledger_time_text(const QDateTime &t)
{
    // The shown text drops the seconds' fraction and the UTC offset.
    return t.toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

QByteArray ledger_csv(const QList<LedgerEntry> &entries)
{
    // Header row, then one CRLF-terminated row per entry in the given order.
    QString text = u"시각,플랫폼,대상,계정,지역,제목,결과,사유,글 주소\r\n"_s;
    for (const LedgerEntry &e : entries) {
        // The time cell is not defused. Every other cell is, including the translated labels.
        const QStringList cells{csv_cell(ledger_time_text(e.time), false),
                                csv_cell(ledger_platform_label(e.platform), true),
                                csv_cell(e.target, true),
                                csv_cell(e.account, true),
                                csv_cell(e.region, true),
                                csv_cell(e.title, true),
                                csv_cell(ledger_outcome_label(e.outcome), true),
                                csv_cell(e.reason, true),
                                csv_cell(e.article_url, true)};
        text += cells.join(u',') + u"\r\n"_s;
    }
    // EF BB BF is the UTF-8 byte order mark, which lets Excel pick the encoding, as the header
    // requires.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace brevanta
