#!/usr/bin/env bash
# Everything a fresh Debian 12 machine needs to build Furrowline: the Debian
# packages (installed only where missing), configure, build, and the demo
# basin beside the built programs.
#   scripts/setup.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

# The one list of Debian packages, shared with the guard that checks it.
mapfile -t packages < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$root/scripts/debian-packages.txt")
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" = 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)"

# The demo basin beside the built programs (furrowline.CON names it), made
# once: a basin that is there already keeps what was stored in it. If the
# database exists but fails the check, demo refuses to overwrite it and says so.
if [ -x "$build/bin/furrowline-db" ]; then
    con="$build/bin/furrowline.CON"
    if ! "$build/bin/furrowline-db" check "$con" >/dev/null 2>&1; then
        "$build/bin/furrowline-db" demo "$con"
    fi
fi
