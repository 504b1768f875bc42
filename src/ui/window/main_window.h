#pragma once
// The main window: menu bar, status bar with the loading indicator, and the six tabs.
// Buttons and shortcuts go through the ActionRouter; the window itself owns the font zoom,
// the indicator, `_refresh_controls`, `_randomize_basic`, the folder chooser and the
// three settings dialogs.

#include "ui/window/actions.h"
#include "core/state/app_state.h"
#include "ui/window/font_zoom.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QTabWidget;

namespace brevanta {

class CredentialStore;
class LoadingIndicator;
class XeAccountDialog;
class TabGenerate;
class TabNaverRegions;
class TabOptions;
class TabRepeat;
class TabWork;
class TabWriting;

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(AppState &state, ActionRouter &actions, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The usual first size and the least the window shrinks to (the tabs scroll below it).
    static constexpr QSize PREFERRED_SIZE{1100, 980};
    static constexpr QSize MIN_SIZE{720, 480};
    // wanted, made to fit a screen whose free area is available (frame included).
    static QSize fit_to_screen(QSize wanted, QSize available);

    AppState &state() { return state_; }
    ActionRouter &actions() { return actions_; }
    FontZoom &zoom() { return zoom_; }
    LoadingIndicator &indicator() { return *indicator_; }

    QTabWidget *tabs() const { return tabs_; }
    TabOptions *tab_options() const { return tab_options_; }
    TabWriting *tab_writing() const { return tab_writing_; }
    TabWork *tab_work() const { return tab_work_; }
    TabNaverRegions *tab_naver_regions() const { return tab_naver_; }
    TabGenerate *tab_generate() const { return tab_generate_; }
    TabRepeat *tab_repeat() const { return tab_repeat_; }
    QProgressBar *progress_bar() const { return progress_; }
    QLabel *percent_label() const { return percent_; }
    QLabel *status_label() const { return status_; }

    // Menu actions ("설정 저장…" etc.) call these; the configuration code installs them.
    std::function<void()> on_save_cfg, on_load_cfg, on_load_template;
    // The close request (App::on_close); the window closes after it returns.
    std::function<void()> on_close;
    // Whether any job runs (the posting worker busy or a loop starting); enables "정지".
    std::function<bool()> is_busy;

    void _init_fonts();
    void _start_loading(const QString &message = QStringLiteral("작업 중..."));
    void _stop_loading();
    void _refresh_controls();
    void _randomize_basic();
    void _browse_dir(TextVar &var);
    int _open_multi_picker(const QString &title, const QStringList &vocab, const QString &pool_key);
    QDialog *open_naver_settings();
    QDialog *open_advanced_settings();
    XeAccountDialog *open_xe_account_dialog();
    // Where "이 PC에 안전하게 저장" keeps board passwords (tests install a fake).
    CredentialStore &credential_store() { return *credentials_; }
    void set_credential_store(std::unique_ptr<CredentialStore> store);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void build_menus();
    void build_status_bar();
    void build_tabs();
    void bind_shortcuts();

    AppState &state_;
    ActionRouter &actions_;
    FontZoom zoom_;
    QTabWidget *tabs_ = nullptr;
    TabOptions *tab_options_ = nullptr;
    TabWriting *tab_writing_ = nullptr;
    TabWork *tab_work_ = nullptr;
    TabNaverRegions *tab_naver_ = nullptr;
    TabGenerate *tab_generate_ = nullptr;
    TabRepeat *tab_repeat_ = nullptr;
    QLabel *status_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QLabel *percent_ = nullptr;
    LoadingIndicator *indicator_ = nullptr;
    std::unique_ptr<CredentialStore> credentials_;
};

} // namespace brevanta
