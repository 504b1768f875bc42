#pragma once
// Pieces every tab is built from: notes, option rows (label, read-only drop-down of the
// vocabulary, "랜덤 후보" button) and the context a tab needs from the window.

#include "ui/window/actions.h"
#include "core/state/app_state.h"

#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace brevanta {

struct TabContext {
    AppState &state;
    ActionRouter &actions;
    // Opens the random-candidate picker of an option row.
    std::function<void(const OptionVar &, const QString &label)> open_picker;
    // Folder chooser that writes into the variable.
    std::function<void(TextVar &)> browse_dir;
};

// A grey explanatory text; wrapped at wrap_px when given.
QLabel *make_note(const QString &text, int wrap_px = 0, QWidget *parent = nullptr);
// A button that triggers an action of the router.
QPushButton *make_action_button(const QString &text, ActionRouter &router, Action a, QWidget *parent = nullptr);

// One option row in grid row `row` starting at column `col`: label, drop-down, picker button.
// The widgets get object names "combo_<pool key>" and "pick_<pool key>".
void _make_option_row(const TabContext &ctx, QGridLayout *grid, int row, const QString &label,
                      const OptionVar &option, int width_chars = 24, int col = 0);
void _make_option_row(const TabContext &ctx, QGridLayout *grid, int row, const QString &pool_key,
                      int width_chars = 24, int col = 0);

// Page with 12 px padding holding the given layout.
QWidget *make_tab_page(QWidget *parent = nullptr);

} // namespace brevanta
