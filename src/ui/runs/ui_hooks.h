#pragma once
// The window effects that the region, generation, profile and posting code asks for:
// message boxes, the status line, the loading indicator, the preview and the run controls.
// The window installs real ones; tests install recorders. All are called on the UI thread
// and every member may be left empty (the effect is then skipped).

#include <QString>

#include <functional>

namespace brevanta {

enum class BoxKind { Info, Warning, Error };

struct UiHooks {
    // A message box with a short Korean title ("확인", "오류", "완료", ...).
    std::function<void(BoxKind, const QString &title, const QString &text)> box;
    // The loading indicator with its status text; stop clears it shortly after.
    std::function<void(const QString &text)> start_loading;
    std::function<void()> stop_loading;
    // Preview of the generated post.
    std::function<void(const QString &title, const QString &body)> show_preview;
    // Enables/disables the start, loop and stop buttons after a run state change.
    std::function<void()> refresh_run_controls;

    void info(const QString &t, const QString &m) const { if (box) box(BoxKind::Info, t, m); }
    void warn(const QString &t, const QString &m) const { if (box) box(BoxKind::Warning, t, m); }
    void error(const QString &t, const QString &m) const { if (box) box(BoxKind::Error, t, m); }
    void loading(const QString &text) const { if (start_loading) start_loading(text); }
    void loaded() const { if (stop_loading) stop_loading(); }
    void preview(const QString &t, const QString &b) const { if (show_preview) show_preview(t, b); }
    void run_controls() const { if (refresh_run_controls) refresh_run_controls(); }
};

} // namespace brevanta
