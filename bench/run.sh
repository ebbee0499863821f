#!/usr/bin/env bash
# Runs the benchmarks that set the program against bare SQLite and prints
# one line per ratio. Usage: bench/run.sh [receipts] [customers]
# (defaults 100000 receipts, 100000 customers). The save figures are taken
# twice: with the data file on tmpfs (code cost only) and on disk.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
RECEIPTS="${1:-100000}"
CUSTOMERS="${2:-100000}"
cmake --build "$BUILD_DIR" --target bench_save bench_reports bench_query >/dev/null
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
