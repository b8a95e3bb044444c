#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test with a real, private keyring: called inside `dbus-run-session`, it starts the
# Secret Service of gnome-keyring with a scratch home; its login keyring is made and unlocked
# with a throwaway password.
set -eu
scratch=$(mktemp -d)
keyring_pid=
trap '[ -z "$keyring_pid" ] || kill "$keyring_pid" 2>/dev/null; rm -rf "$scratch"' EXIT
export HOME="$scratch" XDG_RUNTIME_DIR="$scratch" XDG_DATA_HOME="$scratch/data"
printf 'scratch-keyring' | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null &
keyring_pid=$!
# The service is there once the daemon has taken its bus name.
for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
        grep -q 'boolean true' && break
    sleep 0.1
done
CARTAVO_TEST_KEYRING=1 "$@"
