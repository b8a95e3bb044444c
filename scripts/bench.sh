#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark against the built program folder: the C++ ones, then the engine's.
set -euo pipefail
# The editor's benchmarks need a screen; without one they draw offscreen.
if [ -z "${DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
fi
export QTWEBENGINE_CHROMIUM_FLAGS=${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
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
CTV5_SYSTEM_DIR="$build_dir/files/system" node "$top/bench/engine/bench.mjs"
