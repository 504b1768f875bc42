// A stand-in for Chrome or chromedriver that answers --version as they do. The line it prints
// is carried at the end of its own file (see fake_version_program.h), so one build serves
// every version a test needs; on Windows its version resource stands for chrome.exe's file
// version. Plain C++ linked statically: a copy runs from any folder, also under Wine with no
// DLLs beside it. Without a carried line, or without --version, it ends at once with code 3,
// as a driver that never answers would for its caller.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {

constexpr char MAGIC[] = "BREVANTA-VER"; // 12 bytes, then the line's length (4 bytes, LE)
constexpr long TAIL = 16;

std::FILE *open_self()
{
#ifdef _WIN32
    std::vector<wchar_t> buf(32768);
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), DWORD(buf.size()));
    if (n == 0 || n >= buf.size())
        return nullptr;
    return _wfopen(buf.data(), L"rb");
#else
    return std::fopen("/proc/self/exe", "rb");
#endif
}

std::string carried_line()
{
    std::FILE *f = open_self();
    if (!f)
        return {};
    std::string line;
    unsigned char tail[TAIL];
    if (std::fseek(f, -TAIL, SEEK_END) == 0 && std::fread(tail, 1, TAIL, f) == TAIL &&
        std::memcmp(tail, MAGIC, 12) == 0) {
        const unsigned long len = tail[12] | (tail[13] << 8) | (tail[14] << 16) | (unsigned long)(tail[15]) << 24;
        if (len > 0 && len < 4096 && std::fseek(f, -TAIL - long(len), SEEK_END) == 0) {
            line.resize(len);
            if (std::fread(line.data(), 1, len, f) != len)
                line.clear();
        }
    }
    std::fclose(f);
    return line;
}

} // namespace

int main(int argc, char **argv)
{
    bool version = false;
    for (int i = 1; i < argc; ++i)
        version = version || std::strcmp(argv[i], "--version") == 0;
    if (!version)
        return 3;
    const std::string line = carried_line();
    if (line.empty())
        return 3;
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY); // the real drivers print LF only
#endif
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
