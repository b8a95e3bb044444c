#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program from the built program folder. Until the editor window
# exists this shows what the command line tool reads from the sample project.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$top/build}
if [ -x "$build_dir/cartavo" ]; then
    exec "$build_dir/cartavo"
fi
cli="$build_dir/cartavo-cli"
sample="$top/data/sample"
echo "== Regions of the sample map template"
"$cli" mapdata regions "$sample/ctv5mapdata_900.js"
echo
echo "== Regions and elements of the sample user map"
"$cli" usermap summary "$sample/ctv5usermap_41234567.js"
