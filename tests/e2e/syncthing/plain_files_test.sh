#!/usr/bin/env bash
# Proves the Syncthing pair before the app is put on it: a file written on one side appears on the
# other, and a side whose daemon is paused does not get it until it is resumed.
#   own_network.sh plain_files_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=syncthing_pair.sh
source "$here/syncthing_pair.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-syncthing-XXXXXX")
trap 'rm -rf "$work"' EXIT
syncthing_pair_start "$work" "$work/folder-a" "$work/folder-b"
syncthing_wait_connected

file_holds() { [ "$(cat "$1" 2>/dev/null)" = "$2" ]; }

echo "first" >"$work/folder-a/first.txt"
syncthing_scan a
syncthing_until 60 "a file written on a appears on b" file_holds "$work/folder-b/first.txt" first

syncthing_pause b
echo "second" >"$work/folder-a/second.txt"
syncthing_scan a
sleep 8
[ ! -e "$work/folder-b/second.txt" ] || syncthing_fail "b got a file while its daemon was paused"

syncthing_resume b
syncthing_wait_connected
syncthing_until 60 "the file reaches b once it is resumed" file_holds "$work/folder-b/second.txt" second
syncthing_wait_in_step 120
echo "PASSED: files written on one side reach the other, and none while it is paused"
