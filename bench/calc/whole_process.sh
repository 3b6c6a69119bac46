#!/usr/bin/env bash
# furrowline-calc --yes on basin L (5 000 zones, 200 scenarios, 400 000 result
# rows), whole process, against the engine's own floor for storing the same
# rows: the sqlite3 shell deleting ScenarioResults and inserting the same rows
# again with INSERT ... SELECT from a copy of them, in one transaction (WAL,
# synchronous=FULL). Interleaved runs, each on a fresh copy of the database;
# prints every pair and the median ratio. Target: 1.15 x.
#   bash bench/calc/whole_process.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '[HalvornIrrigation]\nProvider=SQLite\nData^Source=L.db\n' > "$work/L.CON"
"$build/bin/furrowline-db" demo "$work/L.CON" --size large > /dev/null
cp "$work/L.db" "$work/uncalculated.db"
"$build/bin/furrowline-calc" "$work/L.CON" --yes > /dev/null 2>&1
sqlite3 "$work/L.db" "PRAGMA wal_checkpoint(TRUNCATE);" > /dev/null
cp "$work/L.db" "$work/calculated.db"
sqlite3 "$work/calculated.db" "ATTACH '$work/copy.db' AS c; CREATE TABLE c.R AS SELECT * FROM ScenarioResults;"

ms() { echo $(( ($2 - $1) / 1000000 )); }
fresh() { # SOURCE: the database the next run starts from
    rm -f "$work/L.db" "$work/L.db-wal" "$work/L.db-shm"
    cp "$1" "$work/L.db"
    sync
}
pairs=()
for _ in $(seq "$runs"); do
    fresh "$work/uncalculated.db"
    start=$(date +%s%N)
    "$build/bin/furrowline-calc" "$work/L.CON" --yes > /dev/null 2>&1
    program=$(ms "$start" "$(date +%s%N)")
    fresh "$work/calculated.db"
    start=$(date +%s%N)
    sqlite3 "$work/L.db" "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; ATTACH '$work/copy.db' AS c; BEGIN; DELETE FROM ScenarioResults; INSERT INTO ScenarioResults SELECT * FROM c.R; COMMIT;" > /dev/null
    floor=$(ms "$start" "$(date +%s%N)")
    pairs+=("$program $floor")
    echo "program ${program} ms, shell floor ${floor} ms"
done
printf '%s\n' "${pairs[@]}" | awk '{print $1 / $2}' | sort -n |
    awk '{r[NR] = $1} END {printf "whole process / shell floor: median %.2f x (%d runs, %.2f to %.2f)\n", r[int((NR + 1) / 2)], NR, r[1], r[NR]}'
