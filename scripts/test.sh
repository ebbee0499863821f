#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through ctest.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
BUILD_DIR="${BUILD_DIR:-$ROOT/build}" bash "$ROOT/scripts/build.sh" RelWithDebInfo
cd "${BUILD_DIR:-$ROOT/build}"
ctest --output-on-failure -j "$(nproc)"
