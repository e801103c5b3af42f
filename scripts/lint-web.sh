#!/usr/bin/env bash
# Lints the page's code, its JavaScript tests and the scripts' JavaScript with the pinned ESLint (tools/eslint/). The
# linter is installed into tools/eslint/node_modules with npm ci, again only when the lock file
# has changed since the last install, so that a second run needs no network.
#   scripts/lint-web.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tools="$root/tools/eslint"
stamp="$tools/node_modules/.installed-lock.sha256"

for tool in node npm; do
  command -v "$tool" >/dev/null || { echo "lint: $tool is missing (scripts/install-deps.sh test)"; exit 1; }
done

wanted=$(sha256sum "$tools/package-lock.json" | cut -d' ' -f1)
if [ ! -x "$tools/node_modules/.bin/eslint" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
  (cd "$tools" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error > /dev/null)
  echo "$wanted" > "$stamp"
fi

# The config's patterns are relative to the folder ESLint runs in: the repository's root.
cd "$root"
"$tools/node_modules/.bin/eslint" --config "$tools/eslint.config.mjs" --max-warnings 0 resources/web tests scripts
