// Win32 implementation: EnumWindows over the desktop, but only the browser's own windows.
#ifdef _WIN32

#include "posting/browser/platform/native_dialogs.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>

namespace brevanta::platform {

namespace {

// Copies each pid with its parent pid from one Toolhelp snapshot. A failed snapshot gives an empty
// table, and process_tree then returns just the root.
std::vector<ProcessLink> snapshot_processes()
{
    std::vector<ProcessLink> table;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE)
        return table;
    PROCESSENTRY32W entry;
    // Process32FirstW requires dwSize to be set to the structure size before the first call.
    entry.dwSize = sizeof(entry);
    if (Process32FirstW(snap, &entry)) {
        do {
            table.push_back({static_cast<std::uint32_t>(entry.th32ProcessID),
                             static_cast<std::uint32_t>(entry.th32ParentProcessID)});
        } while (Process32NextW(snap, &entry));
    }
    CloseHandle(snap);
    return table;
}

// Shared with the EnumWindows callback through its LPARAM. The callback reads pids and counts the
// close requests posted.
struct EnumState {
    std::vector<std::uint32_t> pids;
    int closed = 0;
};

BOOL CALLBACK close_if_browser_dialog(HWND hwnd, LPARAM param)
{
    auto *state = reinterpret_cast<EnumState *>(param);
    if (!IsWindowVisible(hwnd))
        return TRUE;
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    // Windows of processes outside the browser tree are passed over before any class or title is
    // read.
    if (std::find(state->pids.begin(), state->pids.end(), static_cast<std::uint32_t>(pid)) == state->pids.end())
        return TRUE;
    wchar_t cls[256] = {};
    wchar_t title[512] = {};
    const int cls_len = GetClassNameW(hwnd, cls, 256);
    const int title_len = GetWindowTextW(hwnd, title, 512);
    // A window whose class cannot be read is skipped. An unreadable title becomes an empty view,
    // which matches none of the title words.
    if (cls_len <= 0)
        return TRUE;
    const std::wstring_view cls_view(cls, static_cast<std::size_t>(cls_len));
    const std::wstring_view title_view(title, static_cast<std::size_t>(title_len > 0 ? title_len : 0));
    // Only posted requests are counted. PostMessageW returns before the dialog handles WM_CLOSE,
    // so a counted dialog may still be open at return.
    if (is_native_file_dialog(cls_view, title_view) && PostMessageW(hwnd, WM_CLOSE, 0, 0))
        ++state->closed;
    return TRUE; // always look at every window
}

} // namespace

int close_native_file_dialogs(std::uint32_t browser_root_pid) noexcept
{
    if (browser_root_pid == 0)
        return 0;
    // Allocation in snapshot_processes or process_tree may throw. The catch keeps the noexcept
    // promise by reporting 0.
    try {
        EnumState state;
        state.pids = process_tree(browser_root_pid, snapshot_processes());
        EnumWindows(close_if_browser_dialog, reinterpret_cast<LPARAM>(&state));
        return state.closed;
    } catch (...) {
        return 0;
    }
}

} // namespace brevanta::platform

#endif
