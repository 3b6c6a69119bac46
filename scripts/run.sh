#!/usr/bin/env bash
# The run command: set up and build (scripts/setup.sh), then run the program
# on the demo basin: check it, and recalculate its out-of-date scenarios with
# furrowline-calc (the desktop program's calculation, without windows).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
bash "$root/scripts/setup.sh" "$build"
"$build/bin/furrowline-db" check "$build/bin/furrowline.CON"
"$build/bin/furrowline-calc" --yes "$build/bin/furrowline.CON"
