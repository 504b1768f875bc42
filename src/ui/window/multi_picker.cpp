/*
 * Shows an option's whole vocabulary in a multi-select list, preselecting entries already in the
 * pool stored under pool_key. Three buttons change the selection in place. Confirm writes the
 * selected texts back to AppState, announces the change and accepts. The free function runs the
 * dialog modally and reports the resulting pool size.
 */
#include "ui/window/multi_picker.h"

#include "ui/window/tab_common.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

MultiPicker::MultiPicker(AppState &state, const QString &title, const QStringList &vocab, const QString &pool_key,
                         QWidget *parent)
    : QDialog(parent), state_(state), pool_key_(pool_key)
{
    setWindowTitle(title);
    setFixedSize(380, 460);
    setModal(true);
    auto *lay = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(u"picker_list"_s);
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    list_->addItems(vocab);
    // A missing key gives an empty pool, so nothing starts selected.
    const QStringList pool = state.rand_pools.value(pool_key);
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setSelected(pool.contains(list_->item(i)->text()));
    lay->addWidget(list_, 1);
    lay->addWidget(make_note(u"원하는 항목들을 선택하세요 (버튼으로 전체/반전 가능)"_s, 0, this));

    auto *row = new QHBoxLayout;
    const QList<std::tuple<QString, QString, void (MultiPicker::*)()>> buttons{
        {u"전체선택"_s, u"select_all"_s, &MultiPicker::select_all},
        {u"전체해제"_s, u"clear_selection"_s, &MultiPicker::clear_selection},
        {u"선택반전"_s, u"invert_selection"_s, &MultiPicker::invert_selection}};
    for (const auto &[text, name, slot] : buttons) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setProperty("secondary", true);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
    }
    row->addStretch(1);
    lay->addLayout(row);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto *ok = new QPushButton(u"확인"_s, this);
    ok->setObjectName(u"confirm"_s);
    connect(ok, &QPushButton::clicked, this, &MultiPicker::confirm);
    auto *close = new QPushButton(u"닫기"_s, this);
    close->setObjectName(u"close"_s);
    close->setProperty("secondary", true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(ok);
    bottom->addWidget(close);
    lay->addLayout(bottom);
}

void MultiPicker::select_all()
{
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setSelected(true);
}

void MultiPicker::clear_selection()
{
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setSelected(false);
}

void MultiPicker::invert_selection()
{
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setSelected(!list_->item(i)->isSelected());
}

void MultiPicker::confirm()
{
    QStringList chosen;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->isSelected() && !chosen.contains(list_->item(i)->text()))
            chosen.append(list_->item(i)->text());
    // An empty selection stores an empty list under the key rather than removing it.
    state_.rand_pools.insert(pool_key_, chosen);
    // The pool hash has no signal of its own, so listeners learn of the new pool only from this
    // emit.
    emit state_.rand_pools_changed();
    accept();
}

int _open_multi_picker(AppState &state, const QString &title, const QStringList &vocab, const QString &pool_key,
                       QWidget *parent)
{
    MultiPicker picker(state, title, vocab, pool_key, parent);
    picker.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    picker.exec();
    // After "닫기" this is the unchanged pool's size; a key never set gives 0.
    return int(state.rand_pools.value(pool_key).size());
}

} // namespace brevanta
