# Tests of the Windows cross-build (preset windows-mingw) run under Wine, the toolchain's
# CMAKE_CROSSCOMPILING_EMULATOR. Included by BrevantaTargets.cmake; does nothing for other
# builds.
#
# The emulator becomes `env ... wine`, so every test finds the Qt and libcurl DLLs and the
# plugins of the toolchain, runs in the Wine prefix of this build folder (quiet), and sees a
# Korean Windows locale: the ANSI code page is 949 as on the users' machines. GUI tests use
# Qt's windows platform instead of offscreen, whose windows Wine never reports exposed or
# active; they need the X display (DISPLAY) the prefix's wineserver was started on.
# scripts/build-windows.sh starts the prefix afresh and boots it before the tests run.

set(BREVANTA_WINE_TESTS OFF)
set(BREVANTA_QTEST_ARGS "")
if(NOT (WIN32 AND CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR))
  return()
endif()
set(BREVANTA_WINE_TESTS ON)
# QtTest writes its plain log to the Windows debug output when stdout is no console.
set(BREVANTA_QTEST_ARGS -o -,tap)

get_target_property(_qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT _qt_core_dll)
  get_target_property(_qt_core_dll Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(BREVANTA_WIN_DLL_DIR "${_qt_core_dll}" DIRECTORY)
get_filename_component(BREVANTA_WIN_PLUGIN_DIR "${BREVANTA_WIN_DLL_DIR}/../plugins" ABSOLUTE)
set(BREVANTA_WINEPREFIX "${PROJECT_BINARY_DIR}/wine" CACHE PATH "Wine prefix of the Windows test run")

find_program(BREVANTA_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR
  env "WINEPREFIX=${BREVANTA_WINEPREFIX}" WINEDEBUG=-all "WINEPATH=${BREVANTA_WIN_DLL_DIR}"
  "QT_PLUGIN_PATH=${BREVANTA_WIN_PLUGIN_DIR}" LC_ALL=ko_KR.UTF-8 QT_QPA_PLATFORM=windows
  "${BREVANTA_WINE}")
