#!/usr/bin/env bash
# Runs the benchmarks that set the program against bare SQLite and prints
# one line per ratio. Usage: bench/run.sh [receipts] [customers]
# (defaults 100000 receipts, 100000 customers). The save figures are taken
# twice: with the data file on tmpfs (code cost only) and on disk. Last, the
# next number and the entry window (what login waits for) at 10,000 receipts
# and at the given count, to show they do not grow with the store.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
RECEIPTS="${1:-100000}"
CUSTOMERS="${2:-100000}"
cmake --build "$BUILD_DIR" --target bench_save bench_reports bench_query bench_numbering >/dev/null
run() {
  local where="$1" dir="$2"
  echo "== $where ($dir): $RECEIPTS receipts, $CUSTOMERS customers"
  TMPDIR="$dir" "$BUILD_DIR/bench_save" "$RECEIPTS" "$CUSTOMERS"
}
if [ -d /dev/shm ] && [ -w /dev/shm ]; then run tmpfs /dev/shm; fi
run disk "${BENCH_DISK_DIR:-$ROOT/build}"
echo "== reports: $RECEIPTS receipts"
TMPDIR="${BENCH_DISK_DIR:-$ROOT/build}" "$BUILD_DIR/bench_reports" "$RECEIPTS" | grep ratio
echo "== receipt query: $RECEIPTS receipts"
TMPDIR="${BENCH_DISK_DIR:-$ROOT/build}" "$BUILD_DIR/bench_query" "$RECEIPTS" | grep ratio
echo "== size: 10000 against $RECEIPTS receipts"
for n in 10000 "$RECEIPTS"; do
  TMPDIR="${BENCH_DISK_DIR:-$ROOT/build}" "$BUILD_DIR/bench_numbering" "$n" | grep NextCode | sed "s/^/$n: /"
done
TMPDIR=/dev/shm "$BUILD_DIR/bench_save" 10000 "$CUSTOMERS" | grep "window opens" | sed "s/^/10000: /"
