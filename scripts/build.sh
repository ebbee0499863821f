#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR). Usage: build.sh [Release|Debug|RelWithDebInfo]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
TYPE="${1:-RelWithDebInfo}"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$TYPE" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
