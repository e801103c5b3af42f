#!/usr/bin/env bash
# Two instances of the real app, each with its own home, display and session bus, share one farm
# through a folder that two real Syncthing daemons keep in step. The office shares its farm and the
# kitchen joins it (each starting with the shell's record of the shared folder, as the shell
# writes it when the farmer chooses the folder); then, both daemons paused, each app starts again
# and edits; once the daemons are resumed and the folders are in step, both farms must be one farm
# and list the same conflicts.
#   own_network.sh shared_farm_test.sh APP_EXECUTABLE APP_RESOURCES_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
app_executable=$1
app_resources=$2
# shellcheck source=syncthing_pair.sh
source "$here/syncthing_pair.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-shared-farm-XXXXXX")
trap 'rm -rf "$work"' EXIT
declare -A computer=([a]=c_office000001 [b]=c_kitchen00001) launcher

stop_everything() {
  local side
  for side in "${!launcher[@]}"; do
    [ -f "$work/app-$side.pid" ] && kill -TERM "$(cat "$work/app-$side.pid")" 2>/dev/null
    wait "${launcher[$side]}" 2>/dev/null || true
  done
  syncthing_clean_up
}

# The built app and its resources, with the test's driver loaded after the app's own modules.
install_app() {
  mkdir -p "$work/app"
  cp "$app_executable" "$work/app/orvane-ploverly"
  cp -rL "$app_resources" "$work/app/resources"
  cp -r "$here/page" "$work/app/resources/web/e2e"
  sed -i 's#<script type="module" src="js/main.js"></script>#&\n<script type="module" src="e2e/driver.js"></script>#' \
    "$work/app/resources/web/index.html"
  grep -q 'e2e/driver.js' "$work/app/resources/web/index.html" || syncthing_fail "the driver is not in the page"
}

home_of() { echo "$work/home-$1"; }
document_of() { echo "$(home_of "$1")/data/Orvane Ploverly/farm-data.json"; }

# A home of its own for one computer, with a farm of its own (the kitchen's is replaced when it
# joins), shared through its folder.
make_home() {
  local side=$1 farm=$2 root
  root=$(home_of "$side")
  mkdir -p "$root"/{home,state,config,cache,runtime} "$root/data/Orvane Ploverly"
  chmod 700 "$root/runtime"
  cp "$farm" "$(document_of "$side")"
  printf '{"folder": "%s", "computer": "%s"}\n' "${syncthing_folder[$side]}" "${computer[$side]}" \
    >"$root/data/Orvane Ploverly/shared-farm.json"
}

# The inner shell writes its own pid, then becomes the app: that pid is the app's, for SIGTERM.
# shellcheck disable=SC2016
start_app() {
  local side=$1 root
  root=$(home_of "$side")
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$root/home" XDG_DATA_HOME="$root/data" XDG_STATE_HOME="$root/state" \
    XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache" XDG_RUNTIME_DIR="$root/runtime" \
    "$repo/scripts/with-display.sh" sh -c 'echo $$ >"$0"; exec "$1"' "$work/app-$side.pid" \
    "$work/app/orvane-ploverly" >"$work/app-$side.log" 2>&1 &
  launcher[$side]=$!
}

quit_app() {
  kill -TERM "$(cat "$work/app-$1.pid")"
  wait "${launcher[$1]}" || syncthing_fail "the app on $1 did not quit cleanly: $(tail -5 "$work/app-$1.log")"
  unset "launcher[$1]"
  rm "$work/app-$1.pid"
}

own_files() { echo "${syncthing_folder[$1]}/${computer[$1]}"; }
wrote_its_state() { compgen -G "$(own_files "$1")/state-*.json" >/dev/null && [ -f "$(own_files "$1")/computer.json" ]; }
logged() { grep -qs "$2" "$(own_files "$1")/changes-00000001.jsonl"; }
holds() { grep -q "$2" "$(document_of "$1")"; }
set_phase() { echo "export const phase = '$1';" >"$work/app/resources/web/e2e/phase.js"; }

node "$repo/tests/gui/web_app/small_farm.mjs" >"$work/farm.json"
node --input-type=module -e "import { createEmptyDocument } from '$repo/resources/web/js/rules/schema.js';
  console.log(JSON.stringify(createEmptyDocument()));" >"$work/empty-farm.json"
install_app
syncthing_pair_start "$work" "$work/folder-a" "$work/folder-b"
trap stop_everything EXIT
syncthing_wait_connected

# The office shares its farm; once its files have crossed, the kitchen joins. One app at a time:
# the private displays are numbered as they start.
set_phase start
make_home a "$work/farm.json"
start_app a
syncthing_until 90 "the office shares its farm" wrote_its_state a
syncthing_wait_in_step 120
make_home b "$work/empty-farm.json"
start_app b
syncthing_until 90 "the kitchen joins the farm" wrote_its_state b
syncthing_until 60 "the kitchen keeps the office's farm" holds b "$(node -e \
  "console.log(JSON.parse(require('fs').readFileSync('$work/farm.json', 'utf8')).animals[0].id)")"
syncthing_wait_in_step 120
quit_app a
quit_app b

# Apart: each edits while neither daemon passes anything on.
syncthing_pause a
syncthing_pause b
set_phase edit
start_app a
syncthing_until 90 "the office logs its edits" logged a '"weightKg":412'
start_app b
syncthing_until 90 "the kitchen logs its edits" logged b '"weightKg":388'
logged a 'Daisy of the kitchen' && syncthing_fail "the office got the kitchen's edits while both were paused"

syncthing_resume a
syncthing_resume b
syncthing_wait_connected
syncthing_wait_in_step 120
syncthing_until 120 "the office takes the kitchen's edits" holds a Angus
syncthing_until 120 "the kitchen takes the office's edits" holds b 'Seen lame by the office'
quit_app a
quit_app b
node "$here/farms_agree.mjs" "$(document_of a)" "$(document_of b)" || syncthing_fail "the farms differ"
echo "PASSED: two apps sharing a farm through Syncthing end with one farm and the same conflicts"
