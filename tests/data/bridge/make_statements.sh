#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rewrites the statement lines of statements.txt from its case names ("# FUNCTION [ARG]") with
# cartavo-cli and the golden user map. Run it only after an intended change of a text form,
# and read the diff: this file is the contract between the statement builders and the engine.
#   tests/data/bridge/make_statements.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../../../build}/cartavo-cli
golden=$here/../model/full_usermap.js
fixture=$here/statements.txt
out=$(mktemp)
trap 'rm -f "$out"' EXIT
grep '^# ' "$fixture" | while IFS= read -r line; do
    read -r -a words <<<"${line#\# }"
    printf '%s\n' "$line" >>"$out"
    "$cli" usermap statement "$golden" "${words[@]}" >>"$out"
done
mv "$out" "$fixture"
trap - EXIT
