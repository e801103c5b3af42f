#!/usr/bin/env bash
# Installs the pinned fast-check (tools/fast-check/) for the page's property-based tests, with
# npm ci, again only when the lock file has changed since the last install, so that a second run
# needs no network. The node tests run it first (tests/unit/web_app/CMakeLists.txt).
#   scripts/install-fast-check.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tools="$root/tools/fast-check"
stamp="$tools/node_modules/.installed-lock.sha256"

for tool in node npm; do
  command -v "$tool" >/dev/null || { echo "fast-check: $tool is missing (scripts/install-deps.sh test)"; exit 1; }
done

wanted=$(sha256sum "$tools/package-lock.json" | cut -d' ' -f1)
if [ ! -f "$tools/node_modules/fast-check/package.json" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
  (cd "$tools" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error > /dev/null)
  echo "$wanted" > "$stamp"
fi
