// Systems without Win32 windows: Chrome's file dialogs are not reachable this way.
#ifndef _WIN32

#include "posting/browser/platform/native_dialogs.h"

namespace brevanta::platform {

int close_native_file_dialogs(std::uint32_t) noexcept
{
    return 0;
}

} // namespace brevanta::platform

#endif
