// brevanta-cli ledger: the post ledger (what was published, where, and what failed), newest
// first, as tab-separated lines or as the same CSV the window exports.

#include "cli/cli.h"
#include "posting/ledger/ledger.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

int run_ledger(const QStringList &args)
{
    using namespace brevanta;
    cli::ArgParser p(u"ledger"_s, u"등록 기록(게시·실패·드라이런)을 최신순으로 보여 줍니다."_s);
    p.add_option(u"since"_s, u"이 날짜(YYYY-MM-DD)부터의 기록만"_s);
    p.add_option(u"outcome"_s, u"결과로 거르기: published, failed, dry-run"_s);
    p.add_switch(u"csv"_s, u"CSV(UTF-8, BOM)로 출력"_s);
    if (!p.parse(args))
        return p.exit_code();

    LedgerFilter filter;
    // --since is validated only when given; otherwise filter.since keeps its default-constructed
    // value.
    if (p.is_set(u"since"_s)) {
        // The format is strict: a month or day without its leading zero fails to parse and gives
        // exit 2.
        filter.since = QDate::fromString(p.value(u"since"_s).trimmed(), u"yyyy-MM-dd"_s);
        if (!filter.since.isValid()) {
            cli::err(u"--since 는 YYYY-MM-DD 형식의 날짜여야 합니다: %1\n"_s.arg(p.value(u"since"_s)));
            return 2;
        }
    }
    if (p.is_set(u"outcome"_s)) {
        // The value is trimmed, then must equal one of the three outcome constants exactly.
        filter.outcome = p.value(u"outcome"_s).trimmed();
        if (filter.outcome != ledger_outcome::PUBLISHED && filter.outcome != ledger_outcome::FAILED &&
            filter.outcome != ledger_outcome::DRY_RUN) {
            cli::err(
                u"--outcome 은 published, failed, dry-run 중 하나여야 합니다: %1\n"_s.arg(filter.outcome));
            return 2;
        }
    }

    QString path;
    try {
        // ledger_path can throw when the user data folder is unusable; that is reported with exit
        // 1 before any reading.
        path = ledger_path();
    } catch (const std::exception &e) {
        cli::err(u"사용자 데이터 폴더를 쓸 수 없습니다: %1\n"_s.arg(QString::fromLocal8Bit(e.what())));
        return 1;
    }
    const LedgerRead read = read_ledger(path);
    // Warnings from reading the ledger go to stderr so stdout holds only rows.
    for (const QString &w : read.warnings)
        cli::err(u"경고: "_s + w + u'\n');
    // The filter is applied after reading, so warnings cover the whole file, not just the selected
    // rows.
    const QList<LedgerEntry> rows = ledger_select(read.entries, filter);

    if (p.flag(u"csv"_s)) {
        // The CSV bypasses cli::out and goes to stdout as raw bytes through fwrite, so its BOM and
        // line ends reach the file unchanged.
        const QByteArray csv = ledger_csv(rows);
#ifdef Q_OS_WIN
        _setmode(_fileno(stdout), _O_BINARY); // the CSV carries its own CRLF line ends
#endif
        std::fwrite(csv.constData(), 1, size_t(csv.size()), stdout);
        // The bytes are flushed here because this path returns without going through cli::out.
        std::fflush(stdout);
        return 0;
    }
    for (const LedgerEntry &e : rows) {
        // The last column is the failure reason for failed rows and the article address for every
        // other outcome.
        const QString last = e.outcome == ledger_outcome::FAILED ? e.reason : e.article_url;
        QStringList cells{ledger_time_text(e.time),
                          ledger_outcome_label(e.outcome),
                          ledger_platform_label(e.platform),
                          e.account,
                          e.region,
                          e.title,
                          e.target,
                          last};
        // Tabs and newlines inside a cell become spaces, so each entry stays one tab-separated
        // line.
        for (QString &c : cells)
            c.replace(u'\t', u' ').replace(u'\n', u' ');
        cli::out(cells.join(u'\t') + u'\n');
    }
    // The row count goes to stderr, so it does not mix with the rows when stdout is redirected.
    cli::err(u"%1건\n"_s.arg(rows.size()));
    return 0;
}

} // namespace

BREVANTA_CLI_COMMAND(ledger, u"등록 기록 보기 (--since, --outcome, --csv)"_s, run_ledger);
