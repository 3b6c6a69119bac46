#!/usr/bin/env bash
# The X smoke test: the installed program on the demo basin, under a virtual
# X server and a session bus of its own, driven from outside through the
# accessibility bus (x_smoke.py). Afterwards the login record of the walk
# must have its end time and the exported summary must be there.
#   x_smoke.sh BUILD_DIR [PICTURES_DIR]
# Exit status 77 (CTest's skip) when xvfb-run is missing.
set -euo pipefail
build=$1
pictures=${2:-}
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v xvfb-run >/dev/null; then
    echo "x_smoke: SKIPPED: xvfb-run is not installed (Debian package xvfb, see scripts/debian-packages.txt)"
    exit 77
fi

prefix=$(mktemp -d /tmp/furrowline-xsmoke.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
bin=$prefix/bin
# The walk types the login itself.
sed -i -e 's/^AutoFillLogin=.*/AutoFillLogin=false/' -e 's/^AutoSubmitLogin=.*/AutoSubmitLogin=false/' \
    "$bin/furrowline.ini"

args=("$bin/furrowline" --export summary.csv)
[ -z "$pictures" ] || args+=(--pictures "$pictures")
# The Debian python3, which has pyatspi (PATH may find another one first).
# The virtual screen is a usual laptop's, so pictures come out window-sized.
# xvfb-run -a takes the first free display from its start number; two runs
# started together (another checkout's suite) would both take :99 and one
# would talk to the other's server, so the start number is drawn at random.
xvfb-run -a -n $((100 + RANDOM % 800)) -f "$prefix/.Xauthority" \
    -s '-screen 0 1280x800x24 -nolisten tcp' \
    dbus-run-session -- /usr/bin/python3 "$here/x_smoke.py" "${args[@]}"

fail() { echo "x_smoke: $*" >&2; exit 1; }
db=$bin/furrowline-demo.db
all=$(sqlite3 "$db" "SELECT COUNT(*) FROM Logins")
ended=$(sqlite3 "$db" "SELECT COUNT(*) FROM Logins WHERE TimeEnd IS NOT NULL AND TimeEnd <> ''")
[ "$all" = 1 ] && [ "$ended" = 1 ] ||
    fail "expected one login with its end time, found $all login(s), $ended with an end time"
[ -s "$bin/summary.csv" ] || fail "the summary export $bin/summary.csv is missing or empty"
head -1 "$bin/summary.csv" | grep -q '^Scenario,' || fail "the summary export has no Scenario header: $(head -1 "$bin/summary.csv")"
stale=$(sqlite3 "$db" "SELECT COUNT(*) FROM Scenarios WHERE CalcResults AND (NOT IsCalculated OR LastChanged > LastCalculated)")
[ "$stale" = 0 ] || fail "$stale scenario(s) still out of date after Calculate scenarios"
echo "x_smoke: the walk ended with Exit, the login record has its end time, the export is there"
