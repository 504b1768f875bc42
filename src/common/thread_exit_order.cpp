// MinGW-w64 runs the thread-exit cleanups of libwinpthread in the order their keys were
// made. The key that frees the thread's emulated thread_local storage is made at the first
// thread_local use; when it comes before the key of the C++ thread_local destructors, a
// thread ending frees the objects first and their destructors then read freed memory (Qt
// Core's per-thread regular-expression stack: a crash when a std::thread that matched a
// pattern, e.g. an OpenAI request, ends; a hang in the exit of a program whose QThread did).
// Registering one no-op destructor before main, before anything uses a thread_local, makes
// the destructors' key the first. It must be the registration of libstdc++'s DLL, which Qt
// uses: a program may link the C runtime's own.
//
// Every program and module that links brevanta_common pulls this file in through the linker
// option set in src/common/CMakeLists.txt, whether or not it calls anything here.

#if defined(__MINGW32__)
#include <windows.h>

namespace {

void no_thread_cleanup(void *)
{
}

int register_first_thread_cleanup()
{
    using ThreadAtExit = int (*)(void (*)(void *), void *, void *);
    const HMODULE cxx = GetModuleHandleW(L"libstdc++-6.dll");
    const FARPROC proc = cxx ? GetProcAddress(cxx, "__cxa_thread_atexit") : nullptr;
    if (!proc)
        return 0;
    const auto at_exit = reinterpret_cast<ThreadAtExit>(reinterpret_cast<void (*)()>(proc));
    return at_exit(&no_thread_cleanup, nullptr, nullptr);
}

} // namespace

extern "C" const int brevanta_thread_exit_order = register_first_thread_cleanup();
#endif
