/*
 * Builds the basic options tab: eight option rows from the state's option pools, the
 * auto-composition toggle, the whole-random button, and the company and phone fields bound to
 * AppState. The random button's click is re-emitted as the randomize_requested signal, which
 * leaves the randomizing to whatever connects to it.
 */
#include "ui/window/tab_options.h"

#include "ui/widgets/bindings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

TabOptions::TabOptions(const TabContext &ctx, QWidget *parent) : QWidget(parent)
{
    AppState &s = ctx.state;
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 12, 12, 12);
    lay->setSpacing(10);

    auto *basic = new QGroupBox(u"에어컨 가스충전 기본 옵션"_s, this);
    auto *grid = new QGridLayout(basic);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    const QStringList keys{u"job"_s,     u"typ"_s,     u"brand"_s,       u"env"_s,
                           u"symptom"_s, u"request"_s, u"refrigerant"_s, u"work"_s};
    // Keys fill grid rows 0 to 7 in list order, each row using columns 0 to 2 at the default width
    // of 24 characters.
    for (int row = 0; row < keys.size(); ++row)
        _make_option_row(ctx, grid, row, keys.at(row));
    auto *auto_random = make_check(u"글 작성 시 선택한 후보 안에서 자동 조합"_s, s.auto_random_on, basic);
    auto_random->setObjectName(u"auto_random_on"_s);
    // Row 8 sits right under the eight option rows and spans their three columns.
    grid->addWidget(auto_random, 8, 0, 1, 3);
    randomize_ = new QPushButton(u"에어컨가스충전 옵션 통 랜덤"_s, basic);
    randomize_->setObjectName(u"randomize_basic"_s);
    connect(randomize_, &QPushButton::clicked, this, &TabOptions::randomize_requested);
    // The button occupies column 3 over rows 0 and 1, aligned to the top; column 4 then stretches
    // to push everything left.
    grid->addWidget(randomize_, 0, 3, 2, 1, Qt::AlignTop);
    grid->setColumnStretch(4, 1);
    lay->addWidget(basic);

    auto *company = new QGroupBox(u"업체/연락처"_s, this);
    auto *row = new QHBoxLayout(company);
    row->addWidget(new QLabel(u"업체명"_s, company));
    auto *company_edit = make_line_edit(s.company_var, 28, company);
    company_edit->setObjectName(u"company"_s);
    row->addWidget(company_edit);
    row->addSpacing(16);
    row->addWidget(new QLabel(u"전화"_s, company));
    auto *phone_edit = make_line_edit(s.phone_var, 20, company);
    phone_edit->setObjectName(u"phone"_s);
    row->addWidget(phone_edit);
    row->addStretch(1);
    lay->addWidget(company);
    lay->addStretch(1);
}

} // namespace brevanta
