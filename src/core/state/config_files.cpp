/*
 * Reads and writes the whole configuration as one JSON file. Files can be chosen through the UI
 * hooks, which also show the messages, or handled silently for the automatic file in the user data
 * folder. Saving serialises the AppState with build_config_json and writes the file atomically.
 * Loading reads at most MAX_CONFIG_BYTES and hands the bytes to restore_config_json. After
 * _setup_auto_config_persistence connects the watched variables, each change restarts one
 * single-shot timer, so only the last change in a burst reaches _autosave_default_config. The
 * _auto_config_loading flag blocks scheduled saves while the automatic file is being restored, so
 * restoring does not immediately write the file back.
 */
#include "core/state/config_files.h"

#include "common/errors.h"
#include "common/log.h"
#include "common/json_file.h"
#include "common/paths.h"
#include "common/text.h"
#include "core/state/config_json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

namespace {
const QString CFG_FILTER = u"JSON 파일 (*.json);;모든 파일 (*.*)"_s;
const QString TEMPLATE_FILTER = u"텍스트/마크다운 (*.txt *.md *.markdown);;모든 파일 (*.*)"_s;

// Refuses the file before reading when its reported size is over MAX_CONFIG_BYTES. Both this
// failure and a failed open become a UserError whose message carries the path or the sizes.
QByteArray read_limited(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw UserError(u"파일을 열 수 없습니다: %1 (%2)"_s.arg(path, f.errorString()));
    if (f.size() > MAX_CONFIG_BYTES)
        throw UserError(u"설정 파일이 너무 큽니다 (%1바이트, 최대 %2바이트)."_s.arg(f.size()).arg(MAX_CONFIG_BYTES));
    return f.readAll();
}
} // namespace

ConfigFiles::ConfigFiles(AppState &state, UiHooks hooks, QObject *parent)
    : QObject(parent), state_(state), hooks_(std::move(hooks))
{
    _auto_save_after_id.setSingleShot(true);
    _auto_save_after_id.setTimerType(Qt::PreciseTimer); // coarse timers may fire 5% early
    // This timeout is the only route from a scheduled change to the automatic save.
    connect(&_auto_save_after_id, &QTimer::timeout, this, [this] { _autosave_default_config(); });
}

QString ConfigFiles::_default_cfg_path()
{
    // Each run of characters other than ASCII letters, digits, Hangul syllables, underscore, dot
    // and hyphen collapses into one underscore, which gives a file-name-safe prefix.
    static const QRegularExpression unsafe(u"[^0-9A-Za-z가-힣_.\\-]+"_s);
    QString name = QString::fromUtf16(PROGRAM_NAME);
    name.replace(unsafe, u"_"_s);
    // The name is cut to 80 by cp_left, and a fixed fallback name is used when nothing is left.
    name = cp_left(name, 80);
    if (name.isEmpty())
        name = u"zelvano"_s;
    QString dir;
    // When looking up the user data folder throws, the application folder is used instead; mkpath
    // then creates whichever folder was chosen.
    try {
        dir = brevanta::user_data_dir();
    } catch (const std::exception &) {
        dir = app_dir();
    }
    QDir().mkpath(dir);
    return QDir(dir).filePath(name + u"_auto_config.json"_s);
}

bool ConfigFiles::save_cfg_to_file(const QString &path, bool silent)
{
    try {
        // _cfg_from_ui, called inside build_config_json, can throw UserError for a non-integer
        // field. That error and a failed atomic write both land in the catch, so a failed save
        // returns false and never emits saved.
        const QByteArray bytes = build_config_json(state_);
        QString why;
        if (!write_file_atomic(path, bytes, &why))
            throw UserError(why);
        emit saved(path);
        // Silent saves only log their failures, while interactive saves report through the hooks.
        if (!silent)
            hooks_.info(u"저장 완료"_s, u"설정을 저장했습니다.\n"_s + path);
        return true;
    } catch (const std::exception &e) {
        if (!silent)
            hooks_.error(u"저장 실패"_s, error_text(e));
        else
            log_warning(u"[AUTO_CONFIG] 저장 실패: "_s + error_text(e));
        return false;
    }
}

bool ConfigFiles::load_cfg_from_file(const QString &path, bool silent)
{
    // A missing path or a directory returns false without touching the state.
    if (!QFileInfo(path).isFile()) {
        if (!silent)
            hooks_.warn(u"알림"_s, u"설정 파일이 존재하지 않습니다."_s);
        return false;
    }
    try {
        // restore_config_json applies its sections one after another, so a failure partway leaves
        // the earlier sections already applied.
        restore_config_json(state_, read_limited(path));
        if (!silent)
            hooks_.info(u"불러오기 완료"_s, u"설정을 불러왔습니다.\n"_s + path);
        return true;
    } catch (const std::exception &e) {
        if (!silent)
            hooks_.error(u"불러오기 실패"_s, error_text(e));
        else
            log_warning(u"[AUTO_CONFIG] 불러오기 실패: "_s + error_text(e));
        return false;
    }
}

void ConfigFiles::ask_save_cfg()
{
    try {
        // An empty path does nothing. save_cfg_to_file catches its own errors, so this catch is
        // for failures raised by the question hook.
        const QString path = hooks_.ask(PathQuestion::SaveFile, u"설정 저장"_s, CFG_FILTER, u"json"_s);
        if (!path.isEmpty())
            save_cfg_to_file(path, false);
    } catch (const std::exception &e) {
        hooks_.error(u"저장 실패"_s, error_text(e));
    }
}

void ConfigFiles::ask_load_cfg()
{
    try {
        const QString path = hooks_.ask(PathQuestion::OpenFile, u"설정 불러오기"_s, CFG_FILTER);
        if (!path.isEmpty())
            load_cfg_from_file(path, false);
    } catch (const std::exception &e) {
        hooks_.error(u"불러오기 실패"_s, error_text(e));
    }
}

bool ConfigFiles::_autoload_default_config()
{
    const QString path = _default_cfg_path();
    if (!QFileInfo(path).isFile())
        return false;
    // Set before restoring so that every variable change the restore makes is ignored by
    // _schedule_auto_save, instead of queuing a save of a half-restored state.
    _auto_config_loading = true;
    bool ok = false;
    try {
        restore_config_json(state_, read_limited(path));
        ok = true;
    } catch (const std::exception &e) {
        log_warning(u"[AUTO_CONFIG] 자동 불러오기 실패: "_s + error_text(e));
        // Keep what the user could still recover: the next automatic save would overwrite it.
        const QString bad = path + u".bad"_s;
        // QFile::copy does not overwrite an existing file, so an older .bad copy is removed first.
        QFile::remove(bad);
        if (QFile::copy(path, bad))
            log_warning(u"[AUTO_CONFIG] 손상된 자동 설정 파일을 보관했습니다: "_s + bad);
        else
            log_warning(u"[AUTO_CONFIG] 손상된 자동 설정 파일을 보관하지 못했습니다: "_s + bad);
    }
    // Cleared on both paths, because the catch swallows the exception.
    _auto_config_loading = false;
    return ok;
}

void ConfigFiles::_setup_auto_config_persistence()
{
    // Resets the loading flag and cancels any pending save. Only the first call connects the
    // watched variables, so repeated calls never add duplicate connections.
    _auto_config_loading = false;
    _auto_save_after_id.stop();
    if (watches_installed_)
        return;
    watches_installed_ = true;
    for (Var *v : state_.watched_vars())
        connect(v, &Var::changed, this, [this] { _schedule_auto_save(); });
}

void ConfigFiles::_schedule_auto_save(int delay_ms)
{
    // Changes made while the automatic file is being restored are dropped rather than deferred.
    if (_auto_config_loading)
        return;
    _auto_save_after_id.start(delay_ms); // restarting cancels the pending save
}

bool ConfigFiles::_autosave_default_config()
{
    // Refuses to save during a restore, both for direct calls and for timer fires.
    if (_auto_config_loading)
        return false;
    // Stopping the timer lets a direct call cancel the pending save, so the same state is not
    // written twice.
    _auto_save_after_id.stop();
    const bool ok = save_cfg_to_file(_default_cfg_path(), true);
    if (!ok)
        log_warning(u"[AUTO_CONFIG] 자동 저장 실패: "_s + _default_cfg_path());
    return ok;
}

QPair<QString, QString> split_template_text(const QString &text)
{
    // Example: "제목: A\nB\nC" gives ("A", "B\nC"), "A\nB" gives ("A", "B"), and blank text gives an
    // empty title and body. The colon found is the first one, which is the prefix's own.
    const QString trimmed = py_strip(text);
    const QStringList lines = split_lines(trimmed);
    if (lines.isEmpty())
        return {};
    const QString first = py_strip(lines.first());
    QString title;
    if (first.toLower().startsWith(u"제목:"_s))
        title = py_strip(first.mid(first.indexOf(u':') + 1));
    else
        title = first;
    const QString body = py_strip(lines.mid(1).join(u'\n'));
    return {title, body};
}

void ConfigFiles::_load_template_file()
{
    const QString path = hooks_.ask(PathQuestion::OpenFile, u"템플릿 불러오기"_s, TEMPLATE_FILTER);
    if (path.isEmpty())
        return;
    try {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw UserError(f.errorString());
        // Reads at most one byte past the limit, so an oversized file is detected without loading
        // all of it and without relying on the reported size.
        const QByteArray bytes = f.read(MAX_CONFIG_BYTES + 1);
        if (bytes.size() > MAX_CONFIG_BYTES)
            throw UserError(u"파일이 너무 큽니다."_s);
        const auto [title, body] = split_template_text(QString::fromUtf8(bytes));
        state_.title_var.set(title);
        // set_body is optional. When it is unset only the title is applied, but success is still
        // reported.
        if (set_body)
            set_body(body);
        hooks_.info(u"완료"_s, u"템플릿을 불러왔습니다."_s);
    } catch (const std::exception &e) {
        hooks_.error(u"실패"_s, u"템플릿 불러오기 실패: "_s + error_text(e));
    }
}

} // namespace brevanta
