/*
 * Lays out the work-condition option rows in two columns inside one group: four on the left
 * starting at grid column 0 and three on the right starting at column 6, each with an 18-character
 * drop-down.
 */
#include "ui/window/tab_work.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

TabWork::TabWork(const TabContext &ctx, QWidget *parent) : QWidget(parent)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 12, 12, 12);
    auto *group = new QGroupBox(u"세부 작업 조건"_s, this);
    auto *grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    const QStringList left{u"workers"_s, u"elev"_s, u"need_time"_s, u"asopt"_s};
    const QStringList right{u"floor"_s, u"equip"_s, u"cost"_s};
    for (int row = 0; row < left.size(); ++row)
        _make_option_row(ctx, grid, row, left.at(row), 18, 0);
    for (int row = 0; row < right.size(); ++row)
        _make_option_row(ctx, grid, row, right.at(row), 18, 6);
    grid->setColumnMinimumWidth(3, 24); // the gap between the two columns
    // Column 9, right of the second column's picker buttons, takes the spare width and keeps both
    // columns to the left.
    grid->setColumnStretch(9, 1);
    lay->addWidget(group);
    lay->addStretch(1);
}

} // namespace brevanta
