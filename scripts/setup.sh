#!/usr/bin/env bash
# Everything a fresh Debian 12 machine needs to build Furrowline: the Debian
# packages (installed only where missing), configure, build, and the demo
# basin beside the built programs.
#   scripts/setup.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

packages=(
    g++ cmake ninja-build pkg-config git
    qt6-base-dev qt6-charts-dev libqt6sql6-sqlite libqt6sql6-psql libgl-dev
    libsodium-dev libsqlite3-dev sqlite3 libpq-dev
    googletest libgtest-dev libbenchmark-dev
    postgresql-15 postgresql-client-15
    gdal-bin shapelib libshp-dev
    clang libclang-rt-14-dev
    python3
)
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
