#!/usr/bin/env bash
# Lints the page's code, its JavaScript tests and the scripts' JavaScript with the pinned ESLint
# (tools/eslint/), installed by scripts/install-node-tools.sh.
#   scripts/lint-web.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tools="$root/tools/eslint"
"$root/scripts/install-node-tools.sh" eslint

# The config's patterns are relative to the folder ESLint runs in: the repository's root.
cd "$root"
"$tools/node_modules/.bin/eslint" --config "$tools/eslint.config.mjs" --max-warnings 0 resources/web tests scripts
