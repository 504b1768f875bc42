#!/usr/bin/env bash
# brevanta-cli.exe under Wine, as a Korean Windows user runs it:
#   - Korean text right on a console and through a pipe (UTF-8, no CR added);
#   - keywords, titles, similarity and generate --local --json give the same bytes as the
#     Linux build (when one is found);
#   - the data folder is made under %APPDATA%\Brevanta, also for an account name in Hangul;
#   - driver, driver --fetch and doctor on a copy of the packaged folder, with a stand-in
#     chrome.exe (browser\chrome.exe, newer) and an old stand-in chromedriver.exe, against a
#     loopback stand-in for the version lists and the driver archive.
# Usage: scripts/windows-cli-checks.sh BREVANTA_CLI_EXE WORK_DIR [LINUX_CLI]
# Expects WINEPREFIX (a booted prefix) and LC_ALL=ko_KR.UTF-8, as build-windows.sh sets them.
# The stand-in program is build/windows-mingw/bin/fake_version_program.exe (built by
# build-windows.sh --check) or the file named by BREVANTA_STAND_IN_EXE.
set -euo pipefail
exe=$(realpath "$1")
work=$(realpath "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
linux_cli=${3:-}
if [ -z "$linux_cli" ]; then
  for c in "$root/build/linux-asan/bin/brevanta-cli" "$root/build/linux/bin/brevanta-cli"; do
    if [ -x "$c" ]; then linux_cli=$c; break; fi
  done
fi
: "${WINEPREFIX:?WINEPREFIX must name a booted Wine prefix}"
unset BREVANTA_USER_DATA_DIR OPENAI_API_KEY WINEPATH QT_PLUGIN_PATH
export WINEDEBUG=-all ASAN_OPTIONS=detect_leaks=0

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
ok() { echo "ok:   $*"; }

# Runs the Windows program from an empty working folder (no .env) with stdout to a file.
win() {
  local out=$1; shift
  (cd "$work" && wine "$exe" "$@" >"$out" 2>"$out.err")
}

utf8_clean() { iconv -f UTF-8 -t UTF-8 "$1" >/dev/null 2>&1 && ! grep -q $'\r' "$1"; }

# 1. Through a pipe.
if win "$work/help.txt" --help && grep -q "사용법: brevanta-cli" "$work/help.txt" && utf8_clean "$work/help.txt"; then
  ok "--help through a pipe"
else
  fail "--help through a pipe: $(head -c 300 "$work/help.txt" "$work/help.txt.err" | od -c | head -5)"
fi

# 2. On a console (a terminal made by script(1); Wine gives the program a real console).
(cd "$work" && script -qec "wine '$exe' --help" /dev/null >"$work/console.raw" 2>&1) || true
sed -E 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/console.raw" >"$work/console.txt"
if grep -q "사용법" "$work/console.txt" && grep -q "버전 표시" "$work/console.txt"; then
  ok "--help on a console"
else
  fail "--help on a console: $(head -c 300 "$work/console.txt")"
fi

# 3. Same results as the Linux build.
flags=(--region "경기도 수원시 권선동" --job "에어컨 가스충전" --brand "삼성" --typ "벽걸이 에어컨")
cases=(
  "keywords|keywords ${flags[*]@Q}"
  "titles|titles ${flags[*]@Q} --salt 고정값"
  "similarity|similarity '에어컨 가스 충전 잘 받았습니다' '에어컨 가스를 잘 충전했습니다'"
  "generate|generate --local --json --no-history --salt 고정값 ${flags[*]@Q}"
)
for c in "${cases[@]}"; do
  name=${c%%|*}
  eval "args=(${c#*|})"
  rc=0
  win "$work/$name.win" "${args[@]}" || rc=$?
  if [ "$rc" != 0 ]; then
    fail "$name: exit code $rc ($(head -c 300 "$work/$name.win.err"))"
    continue
  fi
  if ! utf8_clean "$work/$name.win" || ! [ -s "$work/$name.win" ]; then
    fail "$name: output empty, not UTF-8 or with CR"
    continue
  fi
  if [ -n "$linux_cli" ]; then
    (cd "$work" && BREVANTA_USER_DATA_DIR="$work/linux-data" "$linux_cli" "${args[@]}" >"$work/$name.linux" 2>/dev/null)
    a=$work/$name.linux b=$work/$name.win
    if [ "$name" = generate ]; then
      # The local writer draws from the clock as well as the salt: compare the JSON's shape
      # (its members, a title naming the region) instead of its words.
      for f in "$a" "$b"; do
        { grep -o '^  "[a-z_]*":' "$f" || true; grep -c '"title": "[^"]*\(수원\|권선\)' "$f" || true; } >"$f.shape"
      done
      a=$a.shape b=$b.shape
    fi
    if cmp -s "$a" "$b"; then
      ok "$name: same as the Linux build"
    else
      fail "$name differs from the Linux build:"
      diff "$a" "$b" | head -10 >&2 || true
    fi
  else
    ok "$name: Korean UTF-8 output (no Linux build to compare with)"
  fi
done

# 4. The data folder under %APPDATA%: Wine's own, and that of an account named in Hangul.
# Wine takes APPDATA from the registry's volatile environment, not from the caller's; the
# value lives as long as the running wineserver and is put back afterwards.
volatile='HKCU\Volatile Environment'
own_appdata=$(wine reg query "$volatile" /v APPDATA 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ[[:space:]]*//p')
for appdata in "$own_appdata" 'C:\users\홍길동\AppData\Roaming'; do
  wine reg add "$volatile" /v APPDATA /d "$appdata" /f >/dev/null 2>&1
  (cd "$work" && wine "$exe" generate --local --json "${flags[@]}" >"$work/data.out" 2>&1) || true
  history=$(winepath -u "$appdata" 2>/dev/null)/Brevanta/zelvano_quality_history.json
  if [ -n "$appdata" ] && [ -s "$history" ] && grep -q "권선동" "$history"; then
    ok "data folder: $appdata\\Brevanta"
  else
    fail "no quality history in ${appdata:-%APPDATA%}\\Brevanta: $(head -c 300 "$work/data.out")"
  fi
done
wine reg add "$volatile" /v APPDATA /d "$own_appdata" /f >/dev/null 2>&1 || true

# 5. The driver: the mismatch named, fixed by one fetch from 127.0.0.1, then found matching;
#    a fetch whose archive is missing keeps the old driver; doctor on a healthy and a broken set-up.
stand_in=${BREVANTA_STAND_IN_EXE:-$root/build/windows-mingw/bin/fake_version_program.exe}
server_pid=""
stop_server() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; server_pid=""; return 0; }
trap stop_server EXIT
if [ ! -f "$stand_in" ]; then
  fail "driver checks: no stand-in program at $stand_in"
else
  pkg=$work/pkg
  rm -rf "$pkg"
  cp -r "$(dirname "$exe")" "$pkg"
  rm -f "$pkg/driver/"*.exe "$pkg/browser/"*.exe
  pkg_exe=$pkg/$(basename "$exe")
  chrome_v=121.0.6167.85 old_v=120.0.6099.109
  # Copies of the stand-in: the line it prints for --version goes at the end of the file, and
  # chrome.exe's file version (all the program reads of Chrome there) into its version resource.
  stand_in_copy() { # OUT LINE [FILE_VERSION]
    python3 - "$stand_in" "$@" <<'PY'
import struct, sys
src, out, line = sys.argv[1], sys.argv[2], sys.argv[3].encode()
ver = sys.argv[4] if len(sys.argv) > 4 else ""
data = bytearray(open(src, "rb").read())
if ver:
    at = data.find(b"\xbd\x04\xef\xfe", data.find("VS_VERSION_INFO".encode("utf-16-le")))
    if at < 0:
        sys.exit("no version resource in " + src)
    a, b, c, d = (int(x) for x in ver.split("."))
    data[at + 8:at + 24] = struct.pack("<IIII", a << 16 | b, c << 16 | d, a << 16 | b, c << 16 | d)
if line:
    data += line + b"BREVANTA-VER" + struct.pack("<I", len(line))
open(out, "wb").write(data)
PY
  }
  srv=$work/driver-server
  mkdir -p "$srv/zip/chromedriver-win64" "$pkg/browser" "$pkg/driver"
  stand_in_copy "$pkg/browser/chrome.exe" "" "$chrome_v"
  stand_in_copy "$srv/zip/chromedriver-win64/chromedriver.exe" "ChromeDriver $chrome_v (0123abcd-refs/branch-heads/6167@{#1})"
  stand_in_copy "$work/old-chromedriver.exe" "ChromeDriver $old_v (0123abcd-refs/branch-heads/6099@{#1})"
  cp "$work/old-chromedriver.exe" "$pkg/driver/chromedriver.exe"
  (cd "$srv/zip" && python3 -c 'import zipfile; z = zipfile.ZipFile("../cd.zip", "w", zipfile.ZIP_DEFLATED); z.write("chromedriver-win64/chromedriver.exe"); z.close()')
  python3 - "$srv" >"$work/server.log" 2>&1 <<'PY' &
import functools, http.server, sys
root = sys.argv[1]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=root)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
open(root + "/port", "w").write(str(server.server_address[1]))
server.serve_forever()
PY
  server_pid=$!
  for _ in $(seq 1 50); do [ -s "$srv/port" ] && break; sleep 0.1; done
  base=http://127.0.0.1:$(cat "$srv/port" 2>/dev/null)
  printf '{"versions":[{"version":"%s","downloads":{"chromedriver":[{"platform":"win64","url":"%s/cd.zip"}]}}]}' \
    "$chrome_v" "$base" >"$srv/index.json"
  printf '{"versions":[{"version":"%s","downloads":{"chromedriver":[{"platform":"win64","url":"%s/gone.zip"}]}}]}' \
    "$chrome_v" "$base" >"$srv/gone.json"
  pkgrun() { # OUT INDEX_NAME ARGS...
    local out=$1 index=$2; shift 2
    (cd "$work" && BREVANTA_DRIVER_INDEX_URL="$base/$index" wine "$pkg_exe" "$@" >"$out" 2>"$out.err")
  }
  rc=0; pkgrun "$work/driver-before.txt" index.json driver || rc=$?
  if [ "$rc" = 1 ] && grep -q "$chrome_v" "$work/driver-before.txt.err" && grep -q "$old_v" "$work/driver-before.txt.err" &&
     grep -q -- "--fetch" "$work/driver-before.txt.err"; then
    ok "driver: the mismatch named with both versions (exit 1)"
  else
    fail "driver before the fetch: exit $rc: $(head -c 400 "$work/driver-before.txt" "$work/driver-before.txt.err")"
  fi
  rc=0; pkgrun "$work/fetch-gone.txt" gone.json driver --fetch || rc=$?
  if [ "$rc" != 0 ] && cmp -s "$work/old-chromedriver.exe" "$pkg/driver/chromedriver.exe" && grep -q "HTTP 404" "$work/fetch-gone.txt.err"; then
    ok "driver --fetch with the archive missing: refused (exit $rc), the old driver kept"
  else
    fail "driver --fetch, archive missing: exit $rc: $(head -c 400 "$work/fetch-gone.txt" "$work/fetch-gone.txt.err")"
  fi
  rc=0; pkgrun "$work/fetch.txt" index.json driver --fetch || rc=$?
  if [ "$rc" = 0 ] && cmp -s "$srv/zip/chromedriver-win64/chromedriver.exe" "$pkg/driver/chromedriver.exe" &&
     [ -z "$(ls -A "$pkg/driver" | grep -v -x -e chromedriver.exe -e README.txt)" ]; then
    ok "driver --fetch: the matching driver from 127.0.0.1 put in the driver folder"
  else
    fail "driver --fetch: exit $rc: $(head -c 400 "$work/fetch.txt" "$work/fetch.txt.err"); driver folder: $(ls "$pkg/driver" | tr '\n' ' ')"
  fi
  rc=0; pkgrun "$work/driver-after.txt" index.json driver || rc=$?
  if [ "$rc" = 0 ] && grep -q "chromedriver: $chrome_v" "$work/driver-after.txt" && grep -q "크롬: $chrome_v" "$work/driver-after.txt"; then
    ok "driver after the fetch: Chrome and driver $chrome_v (exit 0)"
  else
    fail "driver after the fetch: exit $rc: $(head -c 400 "$work/driver-after.txt" "$work/driver-after.txt.err")"
  fi
  rc=0; pkgrun "$work/doctor-ok.txt" index.json doctor || rc=$?
  if grep -q "^\[정상\] 크롬: $chrome_v" "$work/doctor-ok.txt" && grep -q "^\[정상\] chromedriver: $chrome_v" "$work/doctor-ok.txt" &&
     grep -q "점검 결과" "$work/doctor-ok.txt"; then
    ok "doctor on the matching set-up: Chrome and driver [정상]"
  else
    fail "doctor on the matching set-up: exit $rc: $(head -c 600 "$work/doctor-ok.txt" "$work/doctor-ok.txt.err")"
  fi
  cp "$work/old-chromedriver.exe" "$pkg/driver/chromedriver.exe"
  rc=0; pkgrun "$work/doctor-bad.txt" index.json doctor || rc=$?
  if [ "$rc" != 0 ] && grep -q "^\[문제\] chromedriver: .*$old_v.* → .*driver --fetch" "$work/doctor-bad.txt"; then
    ok "doctor on an old driver: named with its next step (exit $rc)"
  else
    fail "doctor on an old driver: exit $rc: $(head -c 600 "$work/doctor-bad.txt" "$work/doctor-bad.txt.err")"
  fi
  stop_server
fi

if [ "$failures" -gt 0 ]; then
  echo "windows-cli-checks: $failures check(s) failed" >&2
  exit 1
fi
echo "windows-cli-checks: all passed"
