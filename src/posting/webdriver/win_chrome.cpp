#include "posting/webdriver/win_chrome.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <vector>
#include <windows.h>
#endif

namespace brevanta::win {

#ifdef _WIN32

namespace {

std::wstring read_beacon(HKEY root)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, L"Software\\Google\\Chrome\\BLBeacon", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return {};
    wchar_t buf[64] = {};
    DWORD type = 0;
    DWORD size = sizeof buf - sizeof(wchar_t);
    const LONG rc = RegQueryValueExW(key, L"version", nullptr, &type, reinterpret_cast<BYTE *>(buf), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_SZ)
        return {};
    buf[size / sizeof(wchar_t)] = L'\0';
    return buf;
}

std::wstring system_message(DWORD code)
{
    wchar_t *text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::wstring out = n && text ? std::wstring(text, n) : L"error " + std::to_wstring(code);
    if (text)
        LocalFree(text);
    while (!out.empty() && (out.back() == L'\n' || out.back() == L'\r' || out.back() == L' '))
        out.pop_back();
    return out;
}

} // namespace

std::wstring registry_chrome_version()
{
    std::wstring v = read_beacon(HKEY_CURRENT_USER);
    if (v.empty())
        v = read_beacon(HKEY_LOCAL_MACHINE);
    return v;
}

std::wstring file_version(const std::wstring &path)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0)
        return {};
    std::vector<unsigned char> data(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data()))
        return {};
    VS_FIXEDFILEINFO *info = nullptr;
    UINT len = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void **>(&info), &len) || !info ||
        len < sizeof(VS_FIXEDFILEINFO) || info->dwSignature != 0xFEEF04BD)
        return {};
    return std::to_wstring(HIWORD(info->dwFileVersionMS)) + L"." +
           std::to_wstring(LOWORD(info->dwFileVersionMS)) + L"." +
           std::to_wstring(HIWORD(info->dwFileVersionLS)) + L"." +
           std::to_wstring(LOWORD(info->dwFileVersionLS));
}

bool replace_file(const std::wstring &from, const std::wstring &to, std::wstring *error)
{
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    if (error)
        *error = system_message(GetLastError());
    return false;
}

#else

std::wstring registry_chrome_version()
{
    return {};
}

std::wstring file_version(const std::wstring &)
{
    return {};
}

bool replace_file(const std::wstring &, const std::wstring &, std::wstring *error)
{
    if (error)
        *error = L"not available on this system";
    return false;
}

#endif

} // namespace brevanta::win
