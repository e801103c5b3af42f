#!/usr/bin/env bash
# Opens the built app on the desktop's display.
set -euo pipefail
build_dir=${1:-build}
app="$build_dir/orvane-ploverly"
if [ ! -x "$app" ]; then
  echo "The window arrives with the web host: there is no app to open yet ($app)." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: run 'make run' on a desktop, or under xvfb-run." >&2
  exit 1
fi
exec "$app"
