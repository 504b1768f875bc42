#!/usr/bin/env bash
# Cross-builds Brevanta for Windows x86_64 on Debian 12 (MinGW-w64, Qt 6.4.2 toolchain) and
# lays out a folder ready to zip: dist/windows/Brevanta/ and dist/windows/Brevanta-windows-x64.zip.
#
#   scripts/build-windows.sh            build the two programs and the package
#   scripts/build-windows.sh --check    also build the unit tests and run, under Wine: the
#                                       tests, the CLI checks and the window (with a picture)
#   --screenshot FILE                   where the window's picture goes (with --check;
#                                       default build/windows-mingw/window.png)
#
# The toolchain comes from ../shared/toolchains/qt6-mingw.tar.zst beside the clone (or the
# folder named by BREVANTA_TOOLCHAINS) and is unpacked under build/. Missing Debian packages
# are installed through scripts/install-deps.sh --windows.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

check=0
screenshot=""
while [ $# -gt 0 ]; do
  case "$1" in
    --check) check=1 ;;
    --screenshot) screenshot=${2:?--screenshot needs a file}; shift ;;
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "build-windows: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done

step() { printf '\n== %s (%s)\n' "$1" "$(date -u +%H:%M:%S)"; }

step "packages"
scripts/install-deps.sh --windows

step "toolchain"
toolchains=${BREVANTA_TOOLCHAINS:-$root/../shared/toolchains}
tarball=$toolchains/qt6-mingw.tar.zst
if [ ! -f "$tarball" ]; then
  echo "build-windows: the Windows toolchain is missing: $tarball" >&2
  echo "  It is expected in ../shared/toolchains beside the clone; BREVANTA_TOOLCHAINS may name" >&2
  echo "  another folder that holds qt6-mingw.tar.zst." >&2
  exit 3
fi
prefix=$root/build/qt6-mingw
stamp=$prefix/.unpacked-from
want="$(stat -c '%s %Y' "$tarball")"
if [ ! -f "$prefix/toolchain-mingw64.cmake" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$want" ]; then
  rm -rf "$prefix"
  mkdir -p build
  tar -I zstd -xf "$tarball" -C build
  echo "$want" >"$stamp"
  echo "unpacked into $prefix"
else
  echo "already unpacked: $prefix"
fi

# Qt's Korean texts where the cross-built Qt looks for its translations (tests under Wine
# load them from there; the package carries its own copy beside the program).
mkdir -p "$prefix/translations"
cp /usr/share/qt6/translations/qtbase_ko.qm "$prefix/translations/"

step "build"
cmake --preset windows-mingw >/dev/null
if [ "$check" = 1 ]; then
  cmake --build --preset windows-mingw
else
  cmake --build --preset windows-mingw --target brevanta brevanta-cli
fi
bin=$root/build/windows-mingw/bin

step "package"
dist=$root/dist/windows/Brevanta
zipfile=$root/dist/windows/Brevanta-windows-x64.zip
rm -rf "$dist" "$zipfile"
mkdir -p "$dist"
cp "$bin/brevanta.exe" "$bin/brevanta-cli.exe" "$dist/"
x86_64-w64-mingw32-strip "$dist/brevanta.exe" "$dist/brevanta-cli.exe"
# The command line runs on the core alone: it must never import the widget library.
if x86_64-w64-mingw32-objdump -p "$dist/brevanta-cli.exe" | grep -qi 'DLL Name: Qt6Widgets'; then
  echo "build-windows: brevanta-cli.exe imports Qt6Widgets.dll" >&2
  exit 1
fi
cp resources/regions.json "$dist/"
# Plugins: the Windows platform, the native look, JPEG (progressive pictures) and the
# other image formats, Schannel for Qt Network.
for p in platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qjpeg.dll \
         imageformats/qgif.dll imageformats/qico.dll tls/qschannelbackend.dll; do
  mkdir -p "$dist/$(dirname "$p")"
  cp "$prefix/plugins/$p" "$dist/$p"
done
# Every DLL the programs and plugins import that the toolchain provides (Qt, libcurl, the
# MinGW runtime), followed through their own imports; Windows' own DLLs stay out.
queue=("$dist"/*.exe "$dist"/*/*.dll)
declare -A seen=()
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  while read -r dll; do
    key=${dll,,}
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    found=$(find "$prefix/bin" -maxdepth 1 -iname "$dll" -print -quit)
    [ -z "$found" ] && continue
    cp "$found" "$dist/"
    queue+=("$dist/$(basename "$found")")
  done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
done
mkdir -p "$dist/translations"
cp /usr/share/qt6/translations/qtbase_ko.qm "$dist/translations/"
mkdir -p "$dist/driver" "$dist/browser"
printf '%s\r\n' "chromedriver.exe를 이 폴더에 두면 그것을 씁니다 (크롬 버전에 맞는 것)." \
  "없으면 PATH에 있는 chromedriver를 찾습니다." >"$dist/driver/README.txt"
printf '%s\r\n' "휴대용 크롬을 chrome-win64\\chrome.exe 또는 chrome.exe로 두면 그것을 씁니다." \
  "없으면 설치된 크롬을 씁니다." >"$dist/browser/README.txt"
(cd "$root/dist/windows" && cmake -E tar cf "$zipfile" --format=zip Brevanta)
echo "folder: $dist"
echo "zip:    $zipfile ($(du -h "$zipfile" | cut -f1))"

if [ "$check" = 0 ]; then
  exit 0
fi

# ---------------------------------------------------------------- checks under Wine
step "wine prefix"
# A Korean Windows locale (code page 949) needs the host's ko_KR.UTF-8 for Wine's own side.
# Listed in /etc/locale.gen, so a later locale-gen (a package install) keeps it.
if ! locale -a 2>/dev/null | grep -qi '^ko_KR\.utf-\?8$'; then
  grep -qx 'ko_KR.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'ko_KR.UTF-8 UTF-8' >>/etc/locale.gen
  locale-gen >/dev/null
fi
export WINEPREFIX=$root/build/windows-mingw/wine WINEDEBUG=-all LC_ALL=ko_KR.UTF-8
# The GUI tests run on Qt's windows platform (the offscreen one is never reported exposed or
# active under Wine), so the prefix's wineserver is started on a private Xvfb display.
display=80
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
cli_dir=""
cleanup() {
  wineserver -k 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$cli_dir" ] && rm -rf "$cli_dir"
  return 0
}
trap cleanup EXIT
export DISPLAY=":$display"
for _ in $(seq 1 100); do
  xwininfo -root >/dev/null 2>&1 && break
  sleep 0.2
done
rm -rf "$WINEPREFIX"
wineboot -i >/dev/null 2>&1 || true
wineserver -p 60 || true # one server for the whole run: every start after the first is quick

step "unit tests under Wine"
# A test whose Wine process once failed to start (seen once in about fifty runs, no output
# at all) gets one more run; the same tests pass natively on Linux in every CI run, so a
# product fault still fails them twice here.
ctest --preset windows-mingw -j2 --timeout 600 --repeat until-pass:2

step "brevanta-cli under Wine (the packaged folder, no other DLLs)"
cli_dir=$(mktemp -d)
scripts/windows-cli-checks.sh "$dist/brevanta-cli.exe" "$cli_dir"

step "window under Wine"
scripts/windows-window-check.sh "$dist/brevanta.exe" "${screenshot:-$root/build/windows-mingw/window.png}"
wineserver -k || true
echo "Windows checks passed"
