#!/usr/bin/env bash
# Installs the build into a throwaway prefix and uses the installed tree from
# there: furrowline-calc --list on the sample connection file, and the desktop
# entry, icon, start-up settings and map files where a desktop expects them.
#   install_tree.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d /tmp/furrowline-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT

fail() { echo "install_tree: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

bin=$prefix/bin
for program in furrowline furrowline-calc furrowline-calc-report furrowline-db furrowline-shapes; do
    [ -x "$bin/$program" ] || fail "$bin/$program is missing or not executable"
done
for file in furrowline.CON furrowline.ini furrowline-demo.db Maps/HVZones.shp Maps/HVAgroEconRegions.shp \
            Maps/Countries_geo.dbf ../share/icons/hicolor/scalable/apps/furrowline.svg \
            ../share/doc/furrowline/user-guide.md ../share/doc/furrowline/pictures/home.png \
            ../share/doc/furrowline/licences/GPL-3.txt; do
    [ -f "$bin/$file" ] || fail "$bin/$file is missing"
done
# Developer tools stay in the build tree.
[ ! -e "$bin/furrowline-page-scenarios" ] || fail "a page harness was installed"

desktop=$prefix/share/applications/furrowline.desktop
[ -f "$desktop" ] || fail "$desktop is missing"
grep -qx "Exec=$bin/furrowline" "$desktop" || fail "the desktop entry does not start $bin/furrowline: $(grep Exec= "$desktop")"
grep -qx "Icon=furrowline" "$desktop" || fail "the desktop entry names no furrowline icon"
# Exactly one main category, so that a menu lists the program once.
categories=$(sed -n 's/^Categories=//p' "$desktop" | tr ';' '\n')
main=$(grep -cxE 'AudioVideo|Audio|Video|Development|Education|Game|Graphics|Network|Office|Science|Settings|System|Utility' <<<"$categories" || true)
[ "$main" = 1 ] || fail "the desktop entry lists $main main categories: $(grep Categories= "$desktop")"

# Run from somewhere else entirely: the tree must not lean on the build folder.
cd /
listing=$("$bin/furrowline-calc" "$bin/furrowline.CON" --list) || fail "furrowline-calc --list failed"
echo "$listing"
grep -q "^Out of date (" <<<"$listing" && grep -q "^Current results (" <<<"$listing" || fail "no out-of-date list in: $listing"
"$bin/furrowline-db" check "$bin/furrowline.CON" >/dev/null || fail "furrowline-db check failed on the installed basin"
# furrowline-calc hands a report to the report's program installed beside it.
written=$(DISPLAY= "$bin/furrowline-calc" "$bin/furrowline.CON" --report "$prefix/report.pdf" --scenarios 1 2>/dev/null) \
    || fail "furrowline-calc --report failed"
grep -q "^Report written to $prefix/report.pdf" <<<"$written" && [ -s "$prefix/report.pdf" ] || fail "no report: $written"

# A second install keeps what was stored in the basin.
stamp=$(stat -c %Y-%s "$bin/furrowline-demo.db")
sleep 1
cmake --install "$build" --prefix "$prefix" >/dev/null
[ "$(stat -c %Y-%s "$bin/furrowline-demo.db")" = "$stamp" ] || fail "a second install replaced the demo basin"
echo "install_tree: the installed tree in $prefix works"
