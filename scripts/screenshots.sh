#!/usr/bin/env bash
# The pictures of the user guide: the X smoke walk (tests/e2e/x_smoke.sh) on
# a freshly installed demo basin, with a picture of every tab, sub-tab and
# dialog it passes, written to docs/pictures/ (PNG, cut to the program's
# windows, 256 colours to keep them small).
#   scripts/screenshots.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=$root/docs/pictures

shots=$(mktemp -d /tmp/furrowline-shots.XXXXXX)
trap 'rm -rf "$shots"' EXIT
bash "$root/tests/e2e/x_smoke.sh" "$build" "$shots"
bash "$root/scripts/basin-screenshots.sh" "$build" "$shots"
# The windows the walk passes too fast for a picture (the progress window of
# the demo basin's short run), and an error report, the help window and the
# About box, each drawn alone.
QT_QPA_PLATFORM=offscreen "$build/bin/furrowline-windowpictures" "$shots" \
    "SQLite file $HOME/furrowline/bin/furrowline-demo.db"

mkdir -p "$out"
rm -f "$out"/*.png
for picture in "$shots"/*.png; do
    convert "$picture" -strip -colors 256 "PNG8:$out/$(basename "$picture")"
done
echo "screenshots: $(ls "$out"/*.png | wc -l) pictures in $out"
