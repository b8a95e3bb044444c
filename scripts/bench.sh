#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the benchmarks of the built program folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$top/build}
for bench in "$build_dir"/bench/bench_*; do
    if [ -f "$bench" ] && [ -x "$bench" ]; then
        "$bench"
    fi
done
if [ -x "$build_dir/bench/bench_usermap" ]; then
    python3 "$top/bench/usermap_vs_python.py" "$build_dir"
fi
if [ -f "$top/bench/engine/package.json" ] || [ -f "$top/bench/engine/run.mjs" ]; then
    (cd "$top/bench/engine" && if [ -f package.json ]; then npm run --silent bench; else node run.mjs; fi)
fi
