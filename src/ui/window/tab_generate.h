#pragma once
// Tab "생성/결과": the generate button and its toggles, image folders, AI pictures, extra
// image counts, the OpenAI settings, the dry-run switch and the preview (title and body).

#include "ui/window/tab_common.h"

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace brevanta {

class TabGenerate final : public QWidget {
    Q_OBJECT
public:
    explicit TabGenerate(const TabContext &ctx, QWidget *parent = nullptr);

    QPushButton *generate_button() const { return generate_; }
    QLineEdit *title_edit() const { return title_; }
    // The body preview (`body_text`).
    QPlainTextEdit *body_text() const { return body_; }
    QLineEdit *api_key_edit() const { return api_key_; }

private:
    QPushButton *generate_ = nullptr;
    QLineEdit *title_ = nullptr;
    QPlainTextEdit *body_ = nullptr;
    QLineEdit *api_key_ = nullptr;
};

} // namespace brevanta
