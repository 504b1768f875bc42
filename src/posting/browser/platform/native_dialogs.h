#pragma once
// Closing the browser's own native file dialogs ("Open"/"열기"). A file input clicked for
// real makes Chrome open one; the upload fills inputs through WebDriver instead, so any
// such dialog only blocks the window. Only dialogs owned by the Chrome process tree this
// program started are closed; other programs' dialogs are left alone.
// Standard C++ only, so the Windows file compiles without Qt (MSVC and MinGW).

#include <cstdint>
#include <string_view>
#include <vector>

namespace brevanta::platform {

struct ProcessLink {
    std::uint32_t pid = 0;
    std::uint32_t parent = 0;
};

// Class "#32770" (the standard dialog) and a title naming a file choice.
bool is_native_file_dialog(std::wstring_view window_class, std::wstring_view title);

// root and all its descendants in the given process table (root first; cycles are safe).
std::vector<std::uint32_t> process_tree(std::uint32_t root, const std::vector<ProcessLink> &table);

// Posts WM_CLOSE to every visible native file dialog whose process belongs to the tree
// rooted at browser_root_pid (the chromedriver or Chrome process the program started).
// Returns the number of close requests posted. Does nothing and returns 0 when the root
// is 0 and on systems other than Windows. Never throws.
int close_native_file_dialogs(std::uint32_t browser_root_pid) noexcept;

} // namespace brevanta::platform
