#!/usr/bin/env bash
# Fuzzes the template reader and renderer, the memo expressions and the
# workbook readers with libFuzzer under the address and undefined-behaviour
# sanitizers, sharing the time given (seconds, default 60) among the drivers.
# Each starts from a copy of its committed corpus (tests/fuzz/corpus/); what
# fails is left in build-fuzz/artifacts/ and fails the run.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="${BUILD_DIR:-$ROOT/build-fuzz}"
SECONDS_TOTAL="${1:-60}"
bash "$ROOT/scripts/setup.sh"
if ! command -v clang++ >/dev/null; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get install -y --no-install-recommends clang
fi
CC=clang CXX=clang++ cmake -S "$ROOT/tests/fuzz" -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$OUT" -j "$(nproc)"

KINDS=(template expression workbook)
PER_DRIVER=$(( SECONDS_TOTAL / ${#KINDS[@]} ))
[ "$PER_DRIVER" -lt 1 ] && PER_DRIVER=1
rm -rf "$OUT/artifacts" && mkdir -p "$OUT/artifacts"
export QT_QPA_PLATFORM=offscreen
# Fonts and other caches Qt keeps for the life of the process are not leaks.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for kind in "${KINDS[@]}"; do
  work="$(mktemp -d)"
  cp -r "$ROOT/tests/fuzz/corpus/$kind/." "$work/"
  dict=()
  [ -f "$ROOT/tests/fuzz/$kind.dict" ] && dict=(-dict="$ROOT/tests/fuzz/$kind.dict")
  log="$OUT/artifacts/$kind.log"
  if "$OUT/fuzz_$kind" "$work" "${dict[@]}" -max_total_time="$PER_DRIVER" -timeout=10 -rss_limit_mb=2048 \
       -max_len=65536 -print_final_stats=1 -artifact_prefix="$OUT/artifacts/$kind-" >"$log" 2>&1; then
    result="no crash"
  else
    result="FAILED (see $log)"
    status=1
  fi
  runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
  echo "$kind: ${PER_DRIVER}s, $runs inputs, $result"
  rm -rf "$work"
done
exit $status
