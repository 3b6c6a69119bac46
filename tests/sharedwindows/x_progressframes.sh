#!/usr/bin/env bash
# The progress window's frames on a real X server: test_xprogressframes under
# a virtual X server of its own, with the xcb platform.
#   x_progressframes.sh TEST_EXECUTABLE
# Exit status 77 (CTest's skip) when xvfb-run is missing.
set -euo pipefail
if ! command -v xvfb-run >/dev/null; then
    echo "x_progressframes: SKIPPED: xvfb-run is not installed (Debian package xvfb)"
    exit 77
fi
# A start number of its own, as x_smoke.sh draws one: two suites at once
# must not share a server.
exec xvfb-run -a -n $((100 + RANDOM % 800)) -s '-screen 0 1280x800x24 -nolisten tcp' \
    env QT_QPA_PLATFORM=xcb "$1"
