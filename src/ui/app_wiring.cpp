#include "ui/app_wiring.h"

#include "ui/posting_wiring.h"

namespace brevanta {

AppWiring default_app_wiring()
{
    // Actions without a handler show the "not available yet" notice (ui/actions.h).
    return runs_app_wiring();
}

} // namespace brevanta
