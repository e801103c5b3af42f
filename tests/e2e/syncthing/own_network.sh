#!/usr/bin/env bash
# Runs a command inside a network namespace of its own whose only device is a loopback, brought
# up, so that what it starts (sync daemons, the app) can reach nothing but each other.
#   own_network.sh COMMAND [ARGS...]
# As root (CI) the namespace is a plain network one; otherwise a user namespace maps this user to
# root inside it. Where neither can be made (a container without the rights), it says so and
# exits 77, which ctest counts as skipped, not passed.
set -euo pipefail
readonly skipped=77

if [ "${ORVANE_OWN_NETWORK:-}" != entered ]; then
  if [ "$(id -u)" -eq 0 ]; then
    unshare_options=(--net)
  else
    unshare_options=(--user --map-root-user --net)
  fi
  if ! unshare "${unshare_options[@]}" true 2>/dev/null; then
    echo "SKIPPED: no network namespace can be made here (unshare ${unshare_options[*]} failed)," \
      "so the sync daemons cannot be kept off the network"
    exit $skipped
  fi
  ORVANE_OWN_NETWORK=entered exec unshare "${unshare_options[@]}" "$0" "$@"
fi

ip link set lo up
devices=$(ip -o link show | awk -F': ' '{print $2}')
if [ "$devices" != lo ]; then
  echo "the namespace has other devices than the loopback: $devices" >&2
  exit 1
fi
exec "$@"
