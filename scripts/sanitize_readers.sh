#!/usr/bin/env bash
# Builds the workbook-reader test alone with -fsanitize=address,undefined
# (into build-sanitize/) and runs it; any sanitizer report fails the run.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="${BUILD_DIR:-$ROOT/build-sanitize}"
cmake -S "$ROOT/tests/sanitize" -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$OUT" -j2
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  QT_QPA_PLATFORM=offscreen "$OUT/masterdata_tst_workbookread_sanitized"
