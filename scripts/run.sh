#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program from the built program folder. Until the editor is built, this makes a
# page folder for the sample map, as the editor's working page would show it, and opens it
# in the browser (or prints where it is when there is no desktop to open it on).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$top/build}
if [ -x "$build_dir/cartavo" ]; then
    exec "$build_dir/cartavo"
fi

user_map_id=41234567
user_map="$top/data/sample/ctv5usermap_$user_map_id.js"
map_id=$(grep -o '"map":{"id":[0-9]*' "$user_map" | grep -o '[0-9]*$')
system="$build_dir/files/system"
page_dir="$build_dir/sample-page"

rm -rf "$page_dir"
mkdir -p "$page_dir"
cp "$system/ctv5core.js" "$build_dir/maps/$map_id/ctv5map_$map_id.js" \
    "$build_dir/maps/$map_id/ctv5mapdata_$map_id.js" "$user_map" "$page_dir/"
cp -r "$build_dir/mapicons" "$page_dir/"
sed -e "s/%_PROJECT_ID_%/$user_map_id/g" -e "s/%_BASE_%//g" "$system/ctv5.html" >"$page_dir/ctv5.html"

page="$page_dir/ctv5.html"
echo "The editor is not built yet. The sample map, as its working page shows it:"
echo "  $page"
echo "What the command line tool does with it: $build_dir/cartavo-cli --help"
if { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; } && command -v xdg-open >/dev/null; then
    xdg-open "$page" >/dev/null 2>&1 &
fi
