#pragma once
// The set-up around posting: "도움말 → 점검" (the check-up of Chrome, the driver, folders,
// keys and accounts) and "드라이버 받기" (the chromedriver that matches the installed
// Chrome). Both run as jobs of the posting worker, so the window never waits on a process or
// a download; brevanta-cli runs the same steps in its own thread.

#include "core/ui_hooks.h"
#include "posting/setup/checkup.h"

#include <QObject>

#include <functional>

namespace brevanta {

class AppState;
class PostingRunner;

// What the check-up needs, taken from the state as it stands (the board password as typed
// or restored from the system's store).
CheckupInputs checkup_inputs_from_state(const AppState &s, bool online);

class SetupController final : public QObject {
    Q_OBJECT
public:
    SetupController(AppState &state, PostingRunner &runner, QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(SetupController)

    void set_hooks(UiHooks hooks) { hooks_ = std::move(hooks); }

    // Runs the check-up on the worker; done gets the lines on this object's thread.
    void run_checkup(bool online, std::function<void(const QList<CheckLine> &)> done);
    // "드라이버 받기": the download's stages in the loading indicator, the outcome in a box.
    void fetch_driver();

signals:
    // A new driver is in place (emitted on this object's thread).
    void driver_fetched(const QString &path);

private:
    bool refuse_when_busy();

    AppState &s_;
    PostingRunner &runner_;
    UiHooks hooks_;
};

} // namespace brevanta
