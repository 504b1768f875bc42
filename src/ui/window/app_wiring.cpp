#include "ui/window/app_wiring.h"

#include "ui/runs/wiring.h"

namespace brevanta {

AppWiring default_app_wiring()
{
    // Actions without a handler show the "not available yet" notice (ui/window/actions.h).
    return runs_app_wiring();
}

} // namespace brevanta
