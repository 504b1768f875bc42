#pragma once
// Configuration files: save and load by hand from the "설정" menu, the automatic file in the
// user data folder (loaded at start, saved 1.2 s after the last watched change and at close),
// and the title/body template loader. Files are written atomically.

#include "core/state/app_state.h"
#include "core/ui_hooks.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace brevanta {

class ConfigFiles final : public QObject {
    Q_OBJECT
public:
    static constexpr int AUTO_SAVE_DELAY_MS = 1200;

    explicit ConfigFiles(AppState &state, UiHooks hooks = {}, QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(ConfigFiles)

    bool save_cfg_to_file(const QString &path, bool silent);
    bool load_cfg_from_file(const QString &path, bool silent);
    void ask_save_cfg();
    void ask_load_cfg();

    // <user data folder>/zelvano_gas_auto_config.json (the folder is created).
    static QString _default_cfg_path();
    bool _autoload_default_config();
    void _setup_auto_config_persistence();
    void _schedule_auto_save(int delay_ms = AUTO_SAVE_DELAY_MS);
    bool _autosave_default_config();
    bool auto_save_pending() const { return _auto_save_after_id.isActive(); }
    bool _auto_config_loading = false;

    // Template loader: puts the title into title_var and the body through set_body.
    void _load_template_file();
    std::function<void(const QString &)> set_body;

signals:
    void saved(const QString &path);

private:
    AppState &state_;
    UiHooks hooks_;
    QTimer _auto_save_after_id;
    bool watches_installed_ = false;
};

// Splits a template text into (title, body): a first line "제목: ..." gives the text after
// the colon; otherwise the first line is the title; the rest is the body.
QPair<QString, QString> split_template_text(const QString &text);

} // namespace brevanta
