#include "ui/window/app.h"

#include "ui/window/tab_generate.h"

#include <QPlainTextEdit>

namespace brevanta {

App::App(const AppWiring &wiring) : wiring_(wiring)
{
    // The state comes first in memory because the window binds to it; the visible order of
    // the construction steps is kept below.
    state_ = std::make_unique<AppState>();
    actions_ = std::make_unique<ActionRouter>();
    if (wiring_.after_state)
        wiring_.after_state(*this);
    // Steps 1, 2, 4, 5: title and size, fonts, menus and status bar, tabs.
    window_ = std::make_unique<MainWindow>(*state_, *actions_);
    window_->_init_fonts();
    config_ = std::make_unique<ConfigFiles>(*state_, window_.get());
    config_->set_body = [this](const QString &body) { window_->tab_generate()->body_text()->setPlainText(body); };
    window_->on_save_cfg = [this] { config_->ask_save_cfg(); };
    window_->on_load_cfg = [this] { config_->ask_load_cfg(); };
    window_->on_load_template = [this] { config_->_load_template_file(); };
    window_->on_close = [this] { on_close(); };
    if (wiring_.install)
        wiring_.install(*this);
    // Step 6: region database.
    if (wiring_.autoload_regions)
        wiring_.autoload_regions(*this);
    // Step 7: automatic configuration file (no watches yet, so loading never saves).
    config_->_autoload_default_config();
    // Step 8: run controls.
    window_->_refresh_controls();
    // Step 9: automatic-save watches.
    config_->_setup_auto_config_persistence();
    // Step 10: the shortcuts are bound by the window (Ctrl+G, Ctrl+P, F5).
}

App::~App()
{
    // The window goes before the state it binds to.
    config_.reset();
    window_.reset();
}

void App::on_close()
{
    if (closed_)
        return;
    closed_ = true;
    try {
        config_->_autosave_default_config();
    } catch (...) {
    }
    state_->running = false;
    try {
        if (wiring_.before_close)
            wiring_.before_close(*this);
    } catch (...) {
    }
}

} // namespace brevanta
