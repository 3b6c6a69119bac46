#!/usr/bin/env bash
# The chart tip test on a real X server: test_xcharttips under xvfb-run, on
# Qt's xcb platform. Exit status 77 (CTest's skip) when xvfb-run is missing.
#   x_charttips.sh TEST_EXECUTABLE
set -euo pipefail
if ! command -v xvfb-run >/dev/null; then
    echo "x_charttips: SKIPPED: xvfb-run is not installed (Debian package xvfb)"
    exit 77
fi
auth=$(mktemp /tmp/furrowline-xtips.XXXXXX)
trap 'rm -f "$auth"' EXIT
# A random start number: two suites started together would otherwise both
# take the first free display and one would talk to the other's server.
QT_QPA_PLATFORM=xcb xvfb-run -a -n $((100 + RANDOM % 800)) -f "$auth" \
    -s '-screen 0 1280x800x24 -nolisten tcp' "$1"
