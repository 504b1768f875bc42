#pragma once
// How the features of the program attach to App: the one place that installs action
// handlers, the region database loader, the quality history merge and the close clean-up.

#include "ui/window/app.h"

namespace brevanta {

AppWiring default_app_wiring();

} // namespace brevanta
