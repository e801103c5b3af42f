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
# -noreset: by default the X server resets when its last client leaves, and drops a client that
# connects meanwhile ("cannot open display"). An end-to-end test that kills the app and starts it
# again, with no other client on the display, met that reset now and then.
exec dbus-run-session --config-file="$here/session-bus.conf" -- \
  xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24 -nolisten tcp -noreset" "$@"
