#!/usr/bin/env bash
# Runs a command on a private X display (Xvfb) and a private session bus, for the GUI tiers.
# With a display already present and ORVANE_USE_DISPLAY=1 the command runs on that display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ -n "${DISPLAY:-}" ] && [ "${ORVANE_USE_DISPLAY:-0}" = 1 ]; then
  exec "$@"
fi

export GDK_BACKEND=x11
export GTK_A11Y=none
export NO_AT_BRIDGE=1
exec dbus-run-session --config-file="$here/session-bus.conf" -- \
  xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24 -nolisten tcp" "$@"
