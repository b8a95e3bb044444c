#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the editor from the built program folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$top/build}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No desktop to show the editor on (DISPLAY is not set). Run it from a desktop session," >&2
    echo "or under a virtual one: xvfb-run $build_dir/cartavo" >&2
    exit 1
fi
exec "$build_dir/cartavo" "$@"
