#pragma once
// The Win32 side of the version lookup and of putting a new driver in place, in plain C++
// (no Qt) so that MinGW can check the file on its own. Elsewhere the lookups answer empty
// and replace_file is never called.

#include <string>

namespace brevanta::win {

// The version Chrome records for itself (Software\Google\Chrome\BLBeacon, value "version"):
// the per-user install (HKEY_CURRENT_USER) first, then the machine's. Empty when neither.
std::wstring registry_chrome_version();
// "a.b.c.d" from the file's version resource (VS_FIXEDFILEINFO); empty when it has none.
std::wstring file_version(const std::wstring &path);
// Moves `from` over `to` in one step (MoveFileExW, replacing); on failure sets *error to the
// system's message and leaves both files as they were.
bool replace_file(const std::wstring &from, const std::wstring &to, std::wstring *error);

} // namespace brevanta::win
