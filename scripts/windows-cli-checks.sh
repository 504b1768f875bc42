#!/usr/bin/env bash
# brevanta-cli.exe under Wine, as a Korean Windows user runs it:
#   - Korean text right on a console and through a pipe (UTF-8, no CR added);
#   - keywords, titles, similarity and generate --local --json give the same bytes as the
#     Linux build (when one is found);
#   - the data folder is made under %APPDATA%\Brevanta, also for an account name in Hangul.
# Usage: scripts/windows-cli-checks.sh BREVANTA_CLI_EXE WORK_DIR [LINUX_CLI]
# Expects WINEPREFIX (a booted prefix) and LC_ALL=ko_KR.UTF-8, as build-windows.sh sets them.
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

if [ "$failures" -gt 0 ]; then
  echo "windows-cli-checks: $failures check(s) failed" >&2
  exit 1
fi
echo "windows-cli-checks: all passed"
