/*
 * Shared builders for the tab pages: notes, router-bound action buttons, option rows placed into a
 * caller's grid, and padded pages. Inputs bind to AppState variables through the binding helpers,
 * and clicks reach the window only through the ActionRouter or the TabContext callbacks.
 */
#include "ui/window/tab_common.h"

#include "ui/widgets/bindings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

QLabel *make_note(const QString &text, int wrap_px, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(u"noteLabel"_s);
    // A non-positive wrap_px, including the default 0, leaves the label unwrapped and with no
    // width limit.
    if (wrap_px > 0) {
        l->setWordWrap(true);
        l->setMaximumWidth(wrap_px);
    }
    return l;
}

QPushButton *make_action_button(const QString &text, ActionRouter &router, Action a, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    // The router is the connection context, so the connection is dropped when the router is
    // destroyed; the action value is copied into the lambda.
    QObject::connect(b, &QPushButton::clicked, &router, [&router, a] { router.trigger(a); });
    return b;
}

void _make_option_row(const TabContext &ctx, QGridLayout *grid, int row, const QString &label,
                      const OptionVar &option, int width_chars, int col)
{
    // All three widgets are parented to the widget that owns grid.
    auto *parent = grid->parentWidget();
    auto *lab = new QLabel(label, parent);
    QComboBox *combo = make_combo(*option.vocab, *option.var, width_chars, false, parent);
    combo->setObjectName(u"combo_"_s + option.pool_key);
    auto *pick = new QPushButton(u"랜덤 후보"_s, parent);
    pick->setObjectName(u"pick_"_s + option.pool_key);
    pick->setProperty("secondary", true);
    set_char_width(pick, 10);
    // The lambda keeps only a pointer, so the OptionVar must outlive the button; open_picker is
    // copied now, and an empty callback makes the click do nothing.
    const OptionVar *opt = &option;
    auto open = ctx.open_picker;
    QObject::connect(pick, &QPushButton::clicked, pick, [open, opt, label] {
        if (open)
            open(*opt, label);
    });
    grid->addWidget(lab, row, col);
    grid->addWidget(combo, row, col + 1);
    grid->addWidget(pick, row, col + 2);
}

void _make_option_row(const TabContext &ctx, QGridLayout *grid, int row, const QString &pool_key,
                      int width_chars, int col)
{
    // The pool key must name an option in the state; Q_ASSERT checks this only in debug builds,
    // and the row label is the option's own label.
    const OptionVar *o = ctx.state.option_by_pool_key(pool_key);
    Q_ASSERT(o);
    _make_option_row(ctx, grid, row, o->label, *o, width_chars, col);
}

QWidget *make_tab_page(QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(12, 12, 12, 12);
    lay->setSpacing(10);
    return page;
}

} // namespace brevanta
