/*
 * Shows the post ledger as a read-only table. reload reads the file into all_, and refill narrows
 * all_ through the current filters into shown_ before rebuilding the rows. Filter changes only
 * refill, while "새로 고침" rereads the file. shown_ keeps the table's row order, so open_row and
 * export_csv use it by row index. open_ledger_window keeps a single window through a static
 * QPointer.
 */
#include "ui/ledger/window.h"

#include "common/json_file.h"
#include "common/random.h"
#include "ui/widgets/dialogs.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

// The order must match the header labels set in the constructor; COLUMNS is the column count.
enum Column { TIME, OUTCOME, PLATFORM, ACCOUNT, REGION, TITLE, TARGET, LAST, COLUMNS };

// Cells can be selected but not edited, and the tooltip shows the full text when a column is
// narrowed.
QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setToolTip(text);
    return item;
}

} // namespace

LedgerWindow::LedgerWindow(const QString &ledger_file, QWidget *parent) : QDialog(parent), file_(ledger_file)
{
    setWindowTitle(u"등록 기록"_s);
    setObjectName(u"ledgerWindow"_s);
    resize(1000, 560);
    setSizeGripEnabled(true);

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"결과"_s, this));
    outcome_ = new QComboBox(this);
    outcome_->setObjectName(u"ledgerOutcome"_s);
    outcome_->addItem(u"전체"_s, QString());
    outcome_->addItem(u"게시됨"_s, ledger_outcome::PUBLISHED.toString());
    outcome_->addItem(u"실패"_s, ledger_outcome::FAILED.toString());
    outcome_->addItem(u"드라이런"_s, ledger_outcome::DRY_RUN.toString());
    filters->addWidget(outcome_);
    filters->addSpacing(12);
    period_ = new QCheckBox(u"기간"_s, this);
    period_->setObjectName(u"ledgerPeriod"_s);
    filters->addWidget(period_);
    // The period defaults to the last 30 days up to today, and the date fields stay disabled until
    // the checkbox is ticked.
    const QDate today = clock().local_now().date();
    since_ = new QDateEdit(today.addDays(-30), this);
    until_ = new QDateEdit(today, this);
    for (QDateEdit *d : {since_, until_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"yyyy-MM-dd"_s);
        d->setEnabled(false);
    }
    filters->addWidget(since_);
    filters->addWidget(new QLabel(u"~"_s, this));
    filters->addWidget(until_);
    filters->addStretch(1);
    auto *reload_btn = new QPushButton(u"새로 고침"_s, this);
    auto *export_btn = new QPushButton(u"CSV 내보내기"_s, this);
    export_btn->setObjectName(u"ledgerExport"_s);
    filters->addWidget(reload_btn);
    filters->addWidget(export_btn);

    table_ = new QTableWidget(0, COLUMNS, this);
    table_->setObjectName(u"ledgerTable"_s);
    table_->setHorizontalHeaderLabels({u"시각"_s, u"결과"_s, u"플랫폼"_s, u"계정"_s, u"지역"_s, u"제목"_s,
                                       u"게시판"_s, u"글 주소 / 실패 사유"_s});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setWordWrap(false);

    summary_ = new QLabel(this);
    summary_->setObjectName(u"ledgerSummary"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(table_, 1);
    layout->addWidget(summary_);

    // Filter changes work on the entries already loaded; only reload reads the file again.
    connect(outcome_, &QComboBox::currentIndexChanged, this, [this] { refill(); });
    connect(period_, &QCheckBox::toggled, this, [this](bool on) {
        since_->setEnabled(on);
        until_->setEnabled(on);
        refill();
    });
    connect(since_, &QDateEdit::dateChanged, this, [this] { refill(); });
    connect(until_, &QDateEdit::dateChanged, this, [this] { refill(); });
    connect(reload_btn, &QPushButton::clicked, this, [this] { reload(); });
    connect(export_btn, &QPushButton::clicked, this, [this] { export_csv(); });
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { open_row(row); });

    reload();
}

void LedgerWindow::reload()
{
    const LedgerRead read = read_ledger(file_);
    all_ = read.entries;
    // Each warning from read_ledger counts as one skipped line in the summary.
    skipped_ = int(read.warnings.size());
    refill();
}

void LedgerWindow::refill()
{
    LedgerFilter f;
    // "전체" carries an empty string as its outcome.
    f.outcome = outcome_->currentData().toString();
    // With the period off, since and until stay at their defaults in the filter.
    if (period_->isChecked()) {
        f.since = since_->date();
        f.until = until_->date();
    }
    shown_ = ledger_select(all_, f);
    // Clearing to zero rows first discards the old items before the table grows to the new count.
    table_->setRowCount(0);
    table_->setRowCount(int(shown_.size()));
    for (int r = 0; r < shown_.size(); ++r) {
        const LedgerEntry &e = shown_.at(r);
        const bool failed = e.outcome == ledger_outcome::FAILED;
        table_->setItem(r, TIME, cell(ledger_time_text(e.time)));
        QTableWidgetItem *outcome = cell(ledger_outcome_label(e.outcome));
        // A failed entry shows its outcome in red, and its last column holds the failure reason
        // instead of the article address.
        if (failed)
            outcome->setForeground(QColor(0xC6, 0x28, 0x28));
        table_->setItem(r, OUTCOME, outcome);
        table_->setItem(r, PLATFORM, cell(ledger_platform_label(e.platform)));
        table_->setItem(r, ACCOUNT, cell(e.account));
        table_->setItem(r, REGION, cell(e.region));
        table_->setItem(r, TITLE, cell(e.title));
        table_->setItem(r, TARGET, cell(e.target));
        table_->setItem(r, LAST, cell(failed ? e.reason : e.article_url));
    }
    table_->resizeColumnsToContents();
    // After fitting to content, the title and board columns are capped at 280 pixels.
    for (int c : {TITLE, TARGET})
        table_->setColumnWidth(c, std::min(table_->columnWidth(c), 280));
    QString text = u"%1건 / 전체 %2건"_s.arg(shown_.size()).arg(all_.size());
    if (skipped_ > 0)
        text += u" · 손상된 줄 %1개는 건너뛰었습니다"_s.arg(skipped_);
    summary_->setText(text);
}

void LedgerWindow::open_row(int row)
{
    // row indexes shown_; an index outside it does nothing.
    if (row < 0 || row >= shown_.size())
        return;
    const QUrl url(shown_.at(row).article_url.trimmed());
    // Only web addresses: the address came from a page, and a file: or other scheme would
    // hand that page a way to start something on this machine.
    if (!url.isValid() || (url.scheme() != u"http"_s && url.scheme() != u"https"_s)) {
        ui_dialogs().info(this, u"등록 기록"_s, u"이 기록에는 열 수 있는 글 주소가 없습니다."_s);
        return;
    }
    if (!ui_dialogs().open_url(url))
        ui_dialogs().error(this, u"등록 기록"_s,
                           u"브라우저에서 글을 열지 못했습니다:\n%1"_s.arg(url.toString()));
}

void LedgerWindow::export_csv()
{
    const QString path =
        ui_dialogs().save_file(this, u"CSV 내보내기"_s, u"CSV 파일 (*.csv);;모든 파일 (*.*)"_s, u"csv"_s);
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return;
    QString why;
    // Only the filtered rows in shown_ are exported, and why receives the reason when the write
    // fails.
    if (!write_file_atomic(path, ledger_csv(shown_), &why)) {
        ui_dialogs().error(this, u"CSV 내보내기"_s, u"CSV 파일을 저장하지 못했습니다:\n%1"_s.arg(why));
        return;
    }
    ui_dialogs().info(this, u"CSV 내보내기"_s, u"%1건을 저장했습니다:\n%2"_s.arg(shown_.size()).arg(path));
}

LedgerWindow *open_ledger_window(QWidget *parent)
{
    // The QPointer becomes null once the window, deleted on close, is gone, so a second call
    // either rereads and raises the live window or creates a new one.
    static QPointer<LedgerWindow> open;
    if (open) {
        open->reload();
        open->raise();
        open->activateWindow();
        return open;
    }
    QString file;
    // ledger_path can throw; in that case the error is shown and no window is created.
    try {
        file = ledger_path();
    } catch (const std::exception &e) {
        ui_dialogs().error(
            parent, u"등록 기록"_s,
            u"사용자 데이터 폴더를 쓸 수 없습니다:\n%1"_s.arg(QString::fromLocal8Bit(e.what())));
        return nullptr;
    }
    open = new LedgerWindow(file, parent);
    open->setAttribute(Qt::WA_DeleteOnClose);
    open->show();
    return open;
}

} // namespace brevanta
