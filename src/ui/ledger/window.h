#pragma once
// The "등록 기록" window: the post ledger as a table (newest first), filtered by outcome and
// date; a double-click opens the article in the default browser and "CSV 내보내기" saves what
// the table shows for Excel. Not modal, one at a time; it rereads the file on "새로 고침".

#include "posting/ledger/ledger.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QTableWidget;

namespace brevanta {

class LedgerWindow final : public QDialog {
    Q_OBJECT
public:
    explicit LedgerWindow(const QString &ledger_file, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(LedgerWindow)

    QTableWidget *table() const { return table_; }
    QComboBox *outcome_box() const { return outcome_; }
    QCheckBox *period_box() const { return period_; }
    QDateEdit *since_edit() const { return since_; }
    QDateEdit *until_edit() const { return until_; }
    QLabel *summary() const { return summary_; }
    // The rows the table shows, in its order.
    const QList<LedgerEntry> &shown() const { return shown_; }

    void reload();
    void open_row(int row);
    void export_csv();

private:
    void refill();

    QString file_;
    QList<LedgerEntry> all_;
    QList<LedgerEntry> shown_;
    int skipped_ = 0;
    QComboBox *outcome_ = nullptr;
    QCheckBox *period_ = nullptr;
    QDateEdit *since_ = nullptr;
    QDateEdit *until_ = nullptr;
    QTableWidget *table_ = nullptr;
    QLabel *summary_ = nullptr;
};

// Opens the window on the program's ledger file (a second request raises the open one).
LedgerWindow *open_ledger_window(QWidget *parent);

} // namespace brevanta
