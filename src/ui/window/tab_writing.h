#pragma once
// Tab "작성 조건": length, style, title style, tone, language and point of view.

#include "ui/window/tab_common.h"

#include <QWidget>

namespace brevanta {

class TabWriting final : public QWidget {
    Q_OBJECT
public:
    explicit TabWriting(const TabContext &ctx, QWidget *parent = nullptr);
};

} // namespace brevanta
