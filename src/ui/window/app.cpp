#include "ui/window/app.h"

#include "common/errors.h"
#include "common/log.h"
#include "core/state/credential_store.h"
#include "ui/widgets/dialogs.h"
#include "ui/window/tab_generate.h"
#include "ui/window/xe_account_dialog.h"

#include <QPlainTextEdit>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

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
    config_ = std::make_unique<ConfigFiles>(*state_, dialog_hooks(window_.get()));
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
    // A board password kept in the system's store comes back for the account named here.
    restore_xe_password(*state_, window_->credential_store());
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
    // A failure here is no reason to keep the window open, but it must not pass unseen:
    // it is logged, shown while the window is still there, and ends the program non-zero.
    const auto failed = [this](const QString &what, const QString &why) {
        const QString text = what + u": "_s + why;
        close_errors_ << text;
        log_error(u"종료 중 오류: "_s + text);
        ui_dialogs().error(window_.get(), u"종료 중 오류"_s, text);
    };
    try {
        config_->_autosave_default_config();
    } catch (const std::exception &e) {
        failed(u"설정 자동 저장"_s, error_text(e));
    } catch (...) {
        failed(u"설정 자동 저장"_s, u"알 수 없는 오류"_s);
    }
    state_->running = false;
    try {
        if (wiring_.before_close)
            wiring_.before_close(*this);
    } catch (const std::exception &e) {
        failed(u"작업 정리"_s, error_text(e));
    } catch (...) {
        failed(u"작업 정리"_s, u"알 수 없는 오류"_s);
    }
}

} // namespace brevanta
