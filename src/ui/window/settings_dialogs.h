#pragma once
// The simple Naver settings (fields bound directly) and the advanced settings (Chrome and
// selectors; the multi-line selector boxes are copies written back only on "적용").
// Both are modeless, built anew on every opening and deleted when closed.

#include "core/state/app_state.h"

#include <QDialog>

class QPlainTextEdit;

namespace brevanta {

class NaverSettingsDialog final : public QDialog {
    Q_OBJECT
public:
    explicit NaverSettingsDialog(AppState &state, QWidget *parent = nullptr);
};

class AdvancedSettingsDialog final : public QDialog {
    Q_OBJECT
public:
    explicit AdvancedSettingsDialog(AppState &state, QWidget *parent = nullptr);
    // Writes every text box, trimmed, into its variable and closes.
    void apply();

private:
    struct Box {
        QPlainTextEdit *edit;
        TextVar *var;
    };
    AppState &state_;
    QList<Box> boxes_;
};

} // namespace brevanta
