#!/usr/bin/env bash
# Screenshot tour: builds what is needed, grabs the main window and every
# registered screen offscreen into PNG files (again on 1024x768 and 1366x768
# screens, into sub-folders), and takes one real screenshot of
# the program started normally on a virtual X display.
# Usage: tour.sh [output folder]   (default ./tour)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
OUT="${1:-$PWD/tour}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$BUILD_DIR" -j2 --target tour hotelreceipt

QT_QPA_PLATFORM=offscreen "$BUILD_DIR/tour" "$OUT"
# The same screens on the small displays the program must fit.
for size in 1024x768 1366x768; do
  "$BUILD_DIR/tour" "$OUT/$size" --screen "$size"
done

# The real program in a throw-away copy of its directory, so that no data
# file of the build is touched.
if command -v xvfb-run >/dev/null && command -v import >/dev/null; then
  PROG="$(mktemp -d)"
  trap 'rm -rf "$PROG"' EXIT
  cp -r "$BUILD_DIR/bin/." "$PROG/"
  rm -f "$PROG"/zeldata24.0.sqlite*
  xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    "$1/hotelreceipt" & pid=$!
    sleep 5
    import -window root "$2/00_real_screen.png"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  ' _ "$PROG" "$OUT"
  echo "saved $OUT/00_real_screen.png"
  # The main window with sample data on the same kind of display.
  xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    QT_QPA_PLATFORM=xcb "$1/tour" "$2/xcb" --hold 6 >/dev/null 2>&1 & pid=$!
    sleep 4
    import -window root "$2/00_real_main.png"
    wait "$pid" 2>/dev/null || true
  ' _ "$BUILD_DIR" "$OUT"
  rm -rf "$OUT/xcb"
  echo "saved $OUT/00_real_main.png"
fi
