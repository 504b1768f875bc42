#!/bin/sh
# Syntax check of the Win32-only sources with MinGW (Debian g++-mingw-w64-x86-64), so a
# Windows-only compile error shows up on Linux CI. The checked files use no Qt.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cxx=${MINGW_CXX:-x86_64-w64-mingw32-g++}
if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "mingw-check: $cxx not found (apt install g++-mingw-w64-x86-64)" >&2
  exit 2
fi
status=0
for f in src/posting/browser/platform/native_dialogs_win.cpp src/posting/browser/platform/native_dialogs_common.cpp \
         src/posting/webdriver/win_chrome.cpp; do
  echo "mingw-check: $f"
  "$cxx" -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror -DUNICODE -D_UNICODE \
    -I"$root/src" "$root/$f" || status=1
done
exit $status
