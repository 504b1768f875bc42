#!/usr/bin/env bash
# brevanta.exe under Wine on a private Xvfb display: the main window must come up (its
# Korean title "브레반타" shows in the window list) and stay up; a picture of the screen goes
# to PNG_FILE. The program runs from the packaged folder, so a missing DLL or plugin fails.
# Usage: scripts/windows-window-check.sh BREVANTA_EXE PNG_FILE
# Expects WINEPREFIX (a booted prefix) and LC_ALL=ko_KR.UTF-8, as build-windows.sh sets them.
set -euo pipefail
exe=$(realpath "$1")
png=$2
root=$(cd "$(dirname "$0")/.." && pwd)
: "${WINEPREFIX:?WINEPREFIX must name a booted Wine prefix}"
unset WINEPATH QT_PLUGIN_PATH QT_QPA_PLATFORM BREVANTA_USER_DATA_DIR
export WINEDEBUG=-all

fb=$(mktemp -d)
log=$fb/brevanta.log
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$fb"
}
trap cleanup EXIT

# A free display number: the first without a lock file.
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1200x1040x24 -fbdir "$fb" -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 1 100); do
  xwininfo -root >/dev/null 2>&1 && break
  sleep 0.2
done
# A wineserver started earlier without a display (tests, CLI checks) would keep its desktop
# without one: end it, so that everything from here on belongs to this display.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true

# A Wine desktop window of the screen's size: Wine draws the frames and title bars itself
# (there is no window manager), like Windows does; their text needs the link to a Korean font.
reg=$root/build/qt6-mingw/share/qt6-mingw-build/wine-cjk-fontlink.reg
[ -f "$reg" ] && wine regedit /S "$(winepath -w "$reg")" >/dev/null 2>&1 || true
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 || true
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1200x1040 /f >/dev/null 2>&1 || true


(cd "$(dirname "$exe")" && exec wine "$exe") >"$log" 2>&1 &
app_pid=$!

shown=0
for _ in $(seq 1 180); do
  if ! kill -0 "$app_pid" 2>/dev/null; then
    echo "FAIL: brevanta.exe ended before its window showed:" >&2
    head -c 2000 "$log" >&2
    exit 1
  fi
  if xwininfo -root -tree 2>/dev/null | grep -q '"브레반타"'; then
    shown=1
    break
  fi
  sleep 1
done
if [ "$shown" = 0 ]; then
  echo "FAIL: no window titled 브레반타 within 180 s" >&2
  xwininfo -root -tree 2>/dev/null | head -20 >&2 || true
  exit 1
fi
sleep 5 # the first paint, fonts and the region list
if ! kill -0 "$app_pid" 2>/dev/null; then
  echo "FAIL: brevanta.exe ended right after its window showed:" >&2
  head -c 2000 "$log" >&2
  exit 1
fi
mkdir -p "$(dirname "$png")"
xwdtopnm "$fb/Xvfb_screen0" 2>/dev/null | pnmtopng >"$png" 2>/dev/null
echo "ok:   the window came up under Wine; picture: $png"
