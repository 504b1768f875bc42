#pragma once
// `App`: the one object behind the main window. It builds, in a fixed order, the fonts, the
// state, the menus and status bar, the tabs, the region database, the automatic
// configuration, the run controls, the automatic-save watches and the shortcuts; and it
// closes everything down in `on_close`.
//
// Features hang themselves on it through AppWiring (ui/window/app_wiring.h): action handlers,
// the region database loader, the quality history merge and the clean-up at close.

#include "core/state/app_state.h"
#include "core/state/config_files.h"
#include "ui/window/actions.h"
#include "ui/window/main_window.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace brevanta {

class App;

struct AppWiring {
    // Step 3: right after the recent-output lists exist (quality history merge).
    std::function<void(App &)> after_state;
    // After the tabs exist, before anything is loaded: install action handlers.
    std::function<void(App &)> install;
    // Step 6: find and load the region database.
    std::function<void(App &)> autoload_regions;
    // on_close, after the automatic save and clearing `running`: stop the loop, close the browser.
    std::function<void(App &)> before_close;
};

class App final : public QObject {
    Q_OBJECT
public:
    explicit App(const AppWiring &wiring = {});
    ~App() override;
    Q_DISABLE_COPY_MOVE(App)

    AppState &state() { return *state_; }
    ActionRouter &actions() { return *actions_; }
    MainWindow &window() { return *window_; }
    ConfigFiles &config() { return *config_; }

    void on_close();
    // What went wrong in on_close (already logged and shown); the program then exits non-zero.
    const QStringList &close_errors() const { return close_errors_; }

private:
    AppWiring wiring_;
    std::unique_ptr<AppState> state_;
    std::unique_ptr<ActionRouter> actions_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<ConfigFiles> config_;
    bool closed_ = false;
    QStringList close_errors_;
};

} // namespace brevanta
