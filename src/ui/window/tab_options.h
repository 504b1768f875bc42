#pragma once
// Tab "에어컨 가스충전 옵션": the eight basic options, the random-composition toggle, the
// whole-random button, and the company and phone fields.

#include "ui/window/tab_common.h"

#include <QWidget>

class QPushButton;

namespace brevanta {

class TabOptions final : public QWidget {
    Q_OBJECT
public:
    explicit TabOptions(const TabContext &ctx, QWidget *parent = nullptr);
    QPushButton *randomize_button() const { return randomize_; }

signals:
    void randomize_requested();

private:
    QPushButton *randomize_ = nullptr;
};

} // namespace brevanta
