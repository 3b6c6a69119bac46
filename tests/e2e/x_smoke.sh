#!/usr/bin/env bash
# The X smoke test: the installed program on the demo basin, under a virtual
# X server and a session bus of its own, driven from outside through the
# accessibility bus (x_smoke.py). Afterwards the login record of the walk
# must have its end time.
#   x_smoke.sh BUILD_DIR [PICTURES_DIR]
set -euo pipefail
build=$1
pictures=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(mktemp -d /tmp/furrowline-xsmoke.XXXXXX)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
bin=$prefix/bin
# The walk types the login itself. The Debian python3, which has pyatspi.

sed -i -e 's/^AutoFillLogin=.*/AutoFillLogin=false/' -e 's/^AutoSubmitLogin=.*/AutoSubmitLogin=false/' \
    "$bin/furrowline.ini"

args=("$bin/furrowline")
[ -z "$pictures" ] || args+=(--pictures "$pictures")
xvfb-run -a -s '-screen 0 1600x1000x24' \
    dbus-run-session -- /usr/bin/python3 "$here/x_smoke.py" "${args[@]}"

end=$(sqlite3 "$bin/furrowline-demo.db" "SELECT COUNT(*) FROM Logins WHERE TimeEnd IS NOT NULL")
all=$(sqlite3 "$bin/furrowline-demo.db" "SELECT COUNT(*) FROM Logins")
if [ "$all" != 1 ] || [ "$end" != 1 ]; then
    echo "x_smoke: expected one login with its end time, found $all login(s), $end with an end time" >&2
    exit 1
fi
echo "x_smoke: the walk ended with Exit and the login record has its end time"
