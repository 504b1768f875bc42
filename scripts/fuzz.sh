#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UBSan) and runs each one for a
# bounded time over its seed corpus. Exits non-zero when any target crashes or breaks an
# invariant; the input that did it is left in <build>/fuzz/crashes/<target>/.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     (default 20 s, every fuzz/fuzz_*.cpp)
# New inputs found along the way stay in <build>/fuzz/corpus_<target>/ and are reused by the
# next run; copy the interesting ones to fuzz/corpus/<target>/ by hand.
set -euo pipefail
cd "$(dirname "$0")/.."

secs="${1:-20}"
[[ $# -gt 0 ]] && shift
build="${BREVANTA_FUZZ_BUILD_DIR:-build/fuzz}"

if [[ $# -gt 0 ]]; then
  targets=("$@")
else
  targets=()
  for src in fuzz/fuzz_*.cpp; do
    stem="$(basename "$src" .cpp)"
    targets+=("${stem#fuzz_}")
  done
fi

# -O1 keeps the executions per second up; the sanitizers still see everything.
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" -DBREVANTA_BUILD_FUZZ=ON -DBREVANTA_BUILD_TESTS=OFF >/dev/null
exes=()
for t in "${targets[@]}"; do exes+=("fuzz_$t"); done
cmake --build "$build" --target "${exes[@]}"

export ASAN_OPTIONS="abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen

failed=()
start_all=$SECONDS
for t in "${targets[@]}"; do
  work="$build/fuzz/corpus_$t"
  crashes="$build/fuzz/crashes/$t"
  mkdir -p "$work" "$crashes"
  seeds=()
  [[ -d "fuzz/corpus/$t" ]] && seeds+=("fuzz/corpus/$t")
  log="$build/fuzz/fuzz_$t.log"
  start=$SECONDS
  if "$build/fuzz/fuzz_$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$crashes/" "$work" "${seeds[@]}" >"$log" 2>&1; then
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')"
    echo "fuzz_$t: clean, $runs runs in $((SECONDS - start)) s"
  else
    echo "fuzz_$t: FAILED after $((SECONDS - start)) s (log $log, input in $crashes/)"
    grep -m 5 -E 'ERROR|invariant broken|runtime error|SUMMARY' "$log" || true
    failed+=("$t")
  fi
done
echo "fuzzing took $((SECONDS - start_all)) s in all"
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "failed: ${failed[*]}"
  exit 1
fi
