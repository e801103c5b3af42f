#!/usr/bin/env bash
# Installs the pinned npm tools under tools/ (each folder's package-lock.json) with npm ci, again
# only when a lock file has changed since its last install, so that a second run needs no network.
#   scripts/install-node-tools.sh            every tool
#   scripts/install-node-tools.sh eslint     the named ones
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

for tool in node npm; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh test)"; exit 1; }
done

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for lock in "$root"/tools/*/package-lock.json; do names+=("$(basename "$(dirname "$lock")")"); done
fi
for name in "${names[@]}"; do
  folder="$root/tools/$name"
  stamp="$folder/node_modules/.installed-lock.sha256"
  wanted=$(sha256sum "$folder/package-lock.json" | cut -d' ' -f1)
  if [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
    (cd "$folder" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error > /dev/null)
    echo "$wanted" > "$stamp"
  fi
done
