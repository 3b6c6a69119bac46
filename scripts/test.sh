#!/usr/bin/env bash
# The test command: set up and build (scripts/setup.sh), then the whole CTest
# suite, PostgreSQL tests included (the suite starts and stops its own server).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
bash "$root/scripts/setup.sh" "$build"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 900
