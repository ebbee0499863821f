#!/usr/bin/env bash
# Installs what is missing, builds a release and starts the program. The
# program directory (data file, templates, backups) is build-release/bin.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/setup.sh"
BUILD_DIR="$ROOT/build-release" bash "$ROOT/scripts/build.sh" Release hotelreceipt
exec "$ROOT/build-release/bin/hotelreceipt" "$@"
