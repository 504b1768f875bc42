#pragma once
// How the core talks to the person using it: messages, a file to pick, progress, the
// preview of a post and the run controls. The window installs dialogs and widgets, the
// command line writes to its streams, tests install recorders. All are called on the thread
// that owns the core objects (the UI thread in the window) and every member may be left
// empty (the effect is then skipped; a path question then answers "").

#include <QString>

#include <functional>

namespace brevanta {

enum class BoxKind { Info, Warning, Error };
enum class PathQuestion { SaveFile, OpenFile };
// News of a run for someone away from the window (the tray shows them, the CLI prints them).
enum class RunNotice { RunEnded, AccountRested, PostFailed };

struct UiHooks {
    // A message box with a short Korean title ("확인", "오류", "완료", ...).
    std::function<void(BoxKind, const QString &title, const QString &text)> box;
    // A file to save to or open; filter in Qt form ("JSON 파일 (*.json);;모든 파일 (*.*)"),
    // default_suffix for SaveFile. "" when cancelled.
    std::function<QString(PathQuestion, const QString &title, const QString &filter, const QString &default_suffix)>
        ask_path;
    // The loading indicator with its status text; stop clears it shortly after.
    std::function<void(const QString &text)> start_loading;
    std::function<void()> stop_loading;
    // Preview of the generated post.
    std::function<void(const QString &title, const QString &body)> show_preview;
    // Enables/disables the start, loop and stop buttons after a run state change.
    std::function<void()> refresh_run_controls;
    // A run's news: it ended (with its summary), an account rests, a post failed.
    std::function<void(RunNotice, const QString &title, const QString &text)> run_notice;

    void info(const QString &t, const QString &m) const { if (box) box(BoxKind::Info, t, m); }
    void warn(const QString &t, const QString &m) const { if (box) box(BoxKind::Warning, t, m); }
    void error(const QString &t, const QString &m) const { if (box) box(BoxKind::Error, t, m); }
    QString ask(PathQuestion q, const QString &title, const QString &filter, const QString &suffix = {}) const
    {
        return ask_path ? ask_path(q, title, filter, suffix) : QString();
    }
    void loading(const QString &text) const { if (start_loading) start_loading(text); }
    void loaded() const { if (stop_loading) stop_loading(); }
    void preview(const QString &t, const QString &b) const { if (show_preview) show_preview(t, b); }
    void run_controls() const { if (refresh_run_controls) refresh_run_controls(); }
    void notice(RunNotice n, const QString &t, const QString &m) const { if (run_notice) run_notice(n, t, m); }
};

} // namespace brevanta
