# shellcheck shell=bash
# Two Syncthing daemons, "a" and "b", that share one folder with each other over the loopback,
# for tests run inside own_network.sh. Sourced; every function fails the test (exit 1) on a
# timeout. The daemons are stopped, by their pids, and the work folder is removed when the test's
# shell exits.
#   syncthing_pair_start WORK_DIR FOLDER_A FOLDER_B
#   syncthing_pause a|b / syncthing_resume a|b     every device of that daemon, by the REST API
#   syncthing_wait_connected / syncthing_wait_disconnected
#   syncthing_wait_in_step                          both folders hold the same files, both idle

syncthing_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
declare -A syncthing_home syncthing_gui syncthing_pid syncthing_id syncthing_key syncthing_folder
declare -A syncthing_listen_port syncthing_gui_port
# The namespace is the test's own, so fixed ports collide with nothing (and not the defaults).
syncthing_listen_port=([a]=22101 [b]=22102)
syncthing_gui_port=([a]=18401 [b]=18402)

syncthing_fail() { echo "FAILED: $*" >&2; syncthing_show_logs >&2; exit 1; }

syncthing_show_logs() {
  local side
  for side in a b; do
    [ -f "${syncthing_home[$side]:-/nonexistent}/syncthing.log" ] || continue
    echo "--- the last lines of daemon $side's log"
    tail -20 "${syncthing_home[$side]}/syncthing.log"
  done
}

syncthing_stop_all() {
  local side
  for side in "${!syncthing_pid[@]}"; do
    kill "${syncthing_pid[$side]}" 2>/dev/null || true
    wait "${syncthing_pid[$side]}" 2>/dev/null || true
  done
  syncthing_pid=()
}

syncthing_clean_up() {
  syncthing_stop_all
  [ -z "${syncthing_work:-}" ] || rm -rf "$syncthing_work"
}

# Polls the command until it succeeds, for up to SECONDS.
syncthing_until() {
  local seconds=$1 what=$2; shift 2
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null; do
    [ $SECONDS -lt $deadline ] || syncthing_fail "$what (after ${seconds}s)"
    sleep 0.5
  done
}

syncthing_api() {
  local side=$1 method=$2 path=$3
  curl -sf -X "$method" -H "X-API-Key: ${syncthing_key[$side]}" "${syncthing_gui[$side]}$path"
}

syncthing_json() { python3 -c "import json,sys; d=json.load(sys.stdin); print($1)"; }

syncthing_pair_start() {
  local work=$1 side other
  syncthing_work=$work
  syncthing_folder[a]=$2
  syncthing_folder[b]=$3
  for side in a b; do
    syncthing_home[$side]=$work/syncthing-$side
    syncthing generate --home="${syncthing_home[$side]}" --no-default-folder >/dev/null 2>&1 ||
      syncthing_fail "syncthing generate for $side"
    syncthing_id[$side]=$("$syncthing_here/configure_syncthing.py" "${syncthing_home[$side]}" --device-id)
    syncthing_key[$side]=$("$syncthing_here/configure_syncthing.py" "${syncthing_home[$side]}" --api-key)
    syncthing_gui[$side]=http://127.0.0.1:${syncthing_gui_port[$side]}
    mkdir -p "${syncthing_folder[$side]}/.stfolder"
  done
  trap syncthing_clean_up EXIT
  for side in a b; do
    other=$([ $side = a ] && echo b || echo a)
    "$syncthing_here/configure_syncthing.py" "${syncthing_home[$side]}" --listen "${syncthing_listen_port[$side]}" \
      --gui "${syncthing_gui_port[$side]}" --peer "${syncthing_id[$other]}:${syncthing_listen_port[$other]}" \
      --folder "${syncthing_folder[$side]}"
    syncthing serve --home="${syncthing_home[$side]}" --no-browser --no-restart --no-upgrade \
      --logfile="${syncthing_home[$side]}/syncthing.log" >/dev/null 2>&1 &
    syncthing_pid[$side]=$!
  done
  for side in a b; do
    syncthing_until 60 "daemon $side answers on its REST API" syncthing_api $side GET /rest/system/ping
  done
}

syncthing_other() { [ "$1" = a ] && echo b || echo a; }

syncthing_connected_to_peer() {
  local side=$1 peer
  peer=${syncthing_id[$(syncthing_other "$side")]}
  [ "$(syncthing_api "$side" GET /rest/system/connections | syncthing_json "d['connections']['$peer']['connected']")" = True ]
}
syncthing_both_connected() { syncthing_connected_to_peer a && syncthing_connected_to_peer b; }
syncthing_neither_connected() { ! syncthing_connected_to_peer a && ! syncthing_connected_to_peer b; }
syncthing_wait_connected() { syncthing_until 90 "the daemons connect" syncthing_both_connected; }
syncthing_wait_disconnected() { syncthing_until 30 "the daemons part" syncthing_neither_connected; }

syncthing_pause() {
  syncthing_api "$1" POST /rest/system/pause >/dev/null || syncthing_fail "pausing daemon $1"
  syncthing_wait_disconnected
}
syncthing_resume() { syncthing_api "$1" POST /rest/system/resume >/dev/null || syncthing_fail "resuming daemon $1"; }

# Asks a daemon to look at its folder now rather than at its watcher's next turn.
syncthing_scan() { syncthing_api "$1" POST "/rest/db/scan?folder=orvane-farm" >/dev/null || syncthing_fail "scan on $1"; }

# The folder's files and their contents as one text, the daemons' own files left out.
syncthing_folder_digest() {
  (cd "$1" && find . -type f ! -path './.stfolder*' ! -path './.stversions*' ! -name '.syncthing.*' \
    ! -name '~syncthing~*' -print0 | sort -z | xargs -0r sha256sum)
}

syncthing_idle() {
  [ "$(syncthing_api "$1" GET "/rest/db/status?folder=orvane-farm" |
    syncthing_json "d['state'] == 'idle' and d['needTotalItems'] == 0")" = True ]
}

syncthing_in_step() {
  syncthing_idle a && syncthing_idle b &&
    [ "$(syncthing_folder_digest "${syncthing_folder[a]}")" = "$(syncthing_folder_digest "${syncthing_folder[b]}")" ]
}
syncthing_wait_in_step() {
  syncthing_scan a
  syncthing_scan b
  syncthing_until "${1:-120}" "both folders hold the same files" syncthing_in_step
}
