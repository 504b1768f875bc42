// brevanta-cli: generation, posting and checks without the window, for schedulers.
//
// The executable holds only the commands that need nothing past Qt Core and the engine
// (similarity, which tests and users run over many thousands of pairs), so they start in a
// few milliseconds. Every other command, and the full usage, lives in the commands module
// beside the executable, which brings in Qt Widgets, libcurl and the keychain; it is loaded
// by its full path, never through the library search path.

#include "cli/cli.h"

#include <QString>

#include <string>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

using ModuleMain = int (*)(int, char **);
constexpr char MODULE_ENTRY[] = "brevanta_cli_commands_main";

int module_failed(const QString &path, const QString &why)
{
    brevanta::cli::prepare_std_streams();
    brevanta::cli::err(u"명령 모듈을 불러올 수 없습니다: %1 (%2)\n프로그램을 다시 설치해 주세요.\n"_s.arg(path, why));
    return 1;
}

#ifdef _WIN32
int run_module(int argc, char **argv)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0)
            return module_failed(QStringLiteral(BREVANTA_CLI_MODULE), u"실행 파일 위치를 알 수 없습니다"_s);
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) // never a bare name: that would search the library path
        return module_failed(QStringLiteral(BREVANTA_CLI_MODULE), u"실행 파일 위치를 알 수 없습니다"_s);
    path.resize(slash + 1);
    path += QStringLiteral(BREVANTA_CLI_MODULE).toStdWString();
    const QString shown = QString::fromStdWString(path);
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module)
        return module_failed(shown, u"오류 코드 %1"_s.arg(GetLastError()));
    const auto entry = reinterpret_cast<ModuleMain>(reinterpret_cast<void *>(GetProcAddress(module, MODULE_ENTRY)));
    if (!entry)
        return module_failed(shown, u"진입점이 없습니다"_s);
    return entry(argc, argv);
}
#else
int run_module(int argc, char **argv)
{
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || std::size_t(n) >= path.size())
        return module_failed(QStringLiteral(BREVANTA_CLI_MODULE), u"실행 파일 위치를 알 수 없습니다"_s);
    path.resize(std::size_t(n));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) // never a bare name: that would search the library path
        return module_failed(QStringLiteral(BREVANTA_CLI_MODULE), u"실행 파일 위치를 알 수 없습니다"_s);
    path.resize(slash + 1);
    path += BREVANTA_CLI_MODULE;
    void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return module_failed(QString::fromLocal8Bit(path), QString::fromLocal8Bit(dlerror()));
    const auto entry = reinterpret_cast<ModuleMain>(dlsym(module, MODULE_ENTRY));
    if (!entry)
        return module_failed(QString::fromLocal8Bit(path), u"진입점이 없습니다"_s);
    return entry(argc, argv);
}
#endif

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && brevanta::cli::has_command(argv[1]))
        return brevanta::cli::run_cli(argc, argv);
    return run_module(argc, argv);
}
