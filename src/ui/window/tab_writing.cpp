/*
 * Lays out the six writing-condition option rows, from length to timept, in one group at grid
 * column 0, each with a 20-character drop-down.
 */
#include "ui/window/tab_writing.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

TabWriting::TabWriting(const TabContext &ctx, QWidget *parent) : QWidget(parent)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 12, 12, 12);
    auto *group = new QGroupBox(u"작성 조건"_s, this);
    auto *grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    const QStringList keys{u"length"_s, u"style"_s, u"title_style"_s, u"tone"_s, u"lang"_s, u"timept"_s};
    for (int row = 0; row < keys.size(); ++row)
        _make_option_row(ctx, grid, row, keys.at(row), 20);
    // Column 3, right of the picker buttons, takes the spare width so the rows stay to the left.
    grid->setColumnStretch(3, 1);
    lay->addWidget(group);
    lay->addStretch(1);
}

} // namespace brevanta
