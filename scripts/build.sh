#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR).
# Usage: build.sh [Release|Debug|RelWithDebInfo] [target …]
# With targets only those are built (run.sh builds just the program).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
TYPE="${1:-RelWithDebInfo}"
shift || true
LAUNCHER=()
if command -v ccache >/dev/null; then
  # Paths below the checkout's parent are hashed relative, so several
  # checkouts of the project share one cache.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$ROOT")}"
  # Debug info may name another checkout's folder; sharing the cache is worth it.
  export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$TYPE" "${LAUNCHER[@]}" >/dev/null
TARGETS=()
for t in "$@"; do TARGETS+=(--target "$t"); done
cmake --build "$BUILD_DIR" -j "$(nproc)" "${TARGETS[@]}"
