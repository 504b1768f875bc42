#pragma once
// Tab "작업 조건": crew, access, time and after-service on the left; outdoor unit,
// equipment and cost on the right.

#include "ui/window/tab_common.h"

#include <QWidget>

namespace brevanta {

class TabWork final : public QWidget {
    Q_OBJECT
public:
    explicit TabWork(const TabContext &ctx, QWidget *parent = nullptr);
};

} // namespace brevanta
