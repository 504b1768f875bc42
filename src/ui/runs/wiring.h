#pragma once
// Attaches region selection, generation, account profiles and the posting runs to the
// window: action handlers, picker choices, the quality history, the region database at
// start and the clean-up at close.

#include "ui/window/app.h"

namespace brevanta {

// The wiring of these features; default_app_wiring() returns it.
AppWiring runs_app_wiring();

} // namespace brevanta
