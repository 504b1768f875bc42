#pragma once
// The random-candidate picker of one option: the whole vocabulary with the current pool
// selected; "확인" replaces the pool with the selection, "닫기" leaves it alone.

#include "core/state/app_state.h"

#include <QDialog>

class QListWidget;

namespace brevanta {

class MultiPicker final : public QDialog {
    Q_OBJECT
public:
    MultiPicker(AppState &state, const QString &title, const QStringList &vocab, const QString &pool_key,
                QWidget *parent = nullptr);

    QListWidget *list() const { return list_; }
    void select_all();
    void clear_selection();
    void invert_selection();
    // Replaces the pool with the selected entries (in vocabulary order) and closes.
    void confirm();

private:
    AppState &state_;
    QString pool_key_;
    QListWidget *list_ = nullptr;
};

// Opens the picker modally and returns the pool size once it has closed.
int _open_multi_picker(AppState &state, const QString &title, const QStringList &vocab, const QString &pool_key,
                       QWidget *parent);

} // namespace brevanta
