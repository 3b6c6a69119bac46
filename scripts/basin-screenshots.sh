#!/usr/bin/env bash
# The pictures of the user guide's "Bringing your own basin": the installed
# program on an empty database, a broken basin folder refused with its
# problems, the demo basin's folder imported, and its map. Driven with
# xdotool at the places the windows take on a 1280x1024 virtual screen
# without a window manager; each picture is cut to the main window.
#   scripts/basin-screenshots.sh BUILD_DIR PICTURES_DIR
set -euo pipefail
build=$1
pictures=$2
prefix=$(mktemp -d /tmp/furrowline-basinshots.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
bin=$prefix/bin
cd "$bin"
# The first login makes the default administrator, typed by the settings.
sed -i -e 's/^LoginUserName=.*/LoginUserName=Admin/' -e 's/^LoginPassword=.*/LoginPassword=Admin/' \
    furrowline.ini
printf '[HalvornIrrigation]\nProvider=SQLite\nData^Source=planner/mybasin.db\n' >furrowline.CON
printf '[HalvornIrrigation]\nProvider=SQLite\nData^Source=demo.db\n' >demo.CON
mkdir -p planner work
./furrowline-db init furrowline.CON >/dev/null
./furrowline-db demo demo.CON >/dev/null
./furrowline-db export demo.CON work/mybasin --maps >/dev/null
# A folder as a comma-decimal spreadsheet and a slip of the pen leave it.
cp -r work/mybasin work/broken
rm -rf work/broken/Maps
sed -i -e '2s/,699\.1,/,"699,1",/' work/broken/Zones.csv
sed -i -e 's/^3,1,Fresh-market/3,12,Fresh-market/' work/broken/Scenarios.csv

cat >walk.sh <<WALK
#!/usr/bin/env bash
set -u
cd "$bin"
shot() { import -window root "$prefix/\$1.png"; }
./furrowline >/dev/null 2>&1 &
program=\$!
sleep 6
xdotool key Return                       # the default administrator's information
sleep 2
shot empty-notice
xdotool key Return                       # how a basin gets in
sleep 1
shot system-tab
xdotool mousemove 305 273 click 1        # Import basin...
sleep 2
xdotool type --delay 20 "$bin/work/broken"
xdotool key Return
sleep 3
shot problems
xdotool key Escape
sleep 1
xdotool mousemove 305 273 click 1
sleep 2
xdotool type --delay 20 "$bin/work/mybasin"
xdotool key Return
sleep 3
shot imported
xdotool key Return
sleep 1
xdotool key Escape
sleep 1
xdotool mousemove 327 194 click 1        # the Maps tab
sleep 3
shot map
kill \$program
WALK
xvfb-run -a -n $((100 + RANDOM % 800)) -s '-screen 0 1280x1024x24 -nolisten tcp' bash walk.sh
for name in empty-notice system-tab problems imported map; do
    convert "$prefix/$name.png" -crop 964x782+157+123 +repage "$pictures/basin-$name.png"
done
echo "basin-screenshots: 5 pictures in $pictures"
