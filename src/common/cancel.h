#pragma once
// Cooperative stop of the work running on one thread. The posting worker installs its job's
// stop flag with a CancelScope; every clock sleep and every HTTP transfer on that thread then
// ends as soon as the flag is set (a browser step at its next wait, an OpenAI request at once)
// by throwing Cancelled. Clean-up that must still talk to the browser runs in a CancelPause.

#include "common/errors.h"

#include <atomic>

namespace brevanta {

// The user stopped the job. Not a failure: callers end quietly instead of showing an error.
class Cancelled final : public UserError {
public:
    Cancelled();
};

// Installs flag as this thread's stop flag for the scope's life (nested scopes restore).
class CancelScope final {
public:
    explicit CancelScope(const std::atomic<bool> *flag);
    ~CancelScope();
    CancelScope(const CancelScope &) = delete;
    CancelScope &operator=(const CancelScope &) = delete;

private:
    const std::atomic<bool> *previous_;
};

// Suspends this thread's stop flag (closing the browser after a stop must still work).
class CancelPause final {
public:
    CancelPause();
    ~CancelPause();
    CancelPause(const CancelPause &) = delete;
    CancelPause &operator=(const CancelPause &) = delete;

private:
    const std::atomic<bool> *previous_;
};

// True when this thread's stop flag is set.
bool cancel_requested();
// Throws Cancelled when this thread's stop flag is set.
void throw_if_cancelled();

} // namespace brevanta
