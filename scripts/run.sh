#!/usr/bin/env bash
# The run command: set up and build (scripts/setup.sh), then start the desktop
# program on the demo basin. On a machine without a display it runs the
# windowless job instead: recalculate the out-of-date scenarios and export the
# default summary result (gross margin, result type 3, by agro-economic region,
# area type 2) to a CSV file in the build folder.
#   scripts/run.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
bash "$root/scripts/setup.sh" "$build"
con="$build/bin/furrowline.CON"
"$build/bin/furrowline-db" check "$con"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$build/bin/furrowline"
fi

echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): running the windowless job instead of the desktop program."
"$build/bin/furrowline-calc" "$con" --yes
summary="$build/summary-GrossMargin_Rk-areatype-2.csv"
usage=$("$build/bin/furrowline-calc" --help 2>&1 || true)
if grep -q -- --export-summary <<<"$usage"; then
    "$build/bin/furrowline-calc" "$con" --export-summary GrossMargin_Rk 2 "$summary"
    echo "Wrote the summary results (gross margin [R1000] by agro-economic region) to $summary"
else
    echo "This furrowline-calc cannot export yet (no --export-summary); the recalculation is done." >&2
fi
