#!/usr/bin/env bash
# The scenario report as PDF, whole process of furrowline-calc --report:
#   demo: the demo basin's six scenarios (gross margin by region);
#   L:    20 scenarios of the large basin L (5 000 zones, 200 scenarios,
#         calculated first), by catchment (area type 3, 95 catchments).
# Each is run REPEATS times (default 7); the median wall time is printed with
# the page count. Targets: demo under 1 s, L under 10 s.
#   bash bench/report/bench_report.sh [BUILD_DIR] [REPEATS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
repeats=${2:-7}
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

connection() { # NAME DATABASE
    printf '[HalvornIrrigation]\nProvider=SQLite\nData^Source=%s\n' "$2" > "$work/$1.CON"
    echo "$work/$1.CON"
}

median_ms() { # COMMAND...: runs it $repeats times, prints the median in ms
    local times=()
    for _ in $(seq "$repeats"); do
        local start end
        start=$(date +%s%N)
        "$@" > /dev/null 2>&1
        end=$(date +%s%N)
        times+=($(( (end - start) / 1000000 )))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (repeats + 1) / 2 ))p"
}

demo=$(connection demo demo.db)
"$bin/furrowline-db" demo "$demo" > /dev/null
"$bin/furrowline-calc" "$demo" --yes > /dev/null 2>&1

large=$(connection large large.db)
"$bin/furrowline-db" demo "$large" --size large > /dev/null
"$bin/furrowline-calc" "$large" --yes > /dev/null 2>&1
scenarios=$(seq -s, 1 20)

for case in demo large; do
    if [ "$case" = demo ]; then
        args=("$demo" --report "$work/demo.pdf")
    else
        args=("$large" --report "$work/large.pdf" --scenarios "$scenarios" --area-type 3)
    fi
    ms=$(median_ms env -u DISPLAY "$bin/furrowline-calc" "${args[@]}")
    pages=$(pdfinfo "$work/$case.pdf" | awk '/^Pages:/ {print $2}')
    echo "report: $case ${ms} ms whole process, $pages pages (median of $repeats)"
done
