#!/usr/bin/env bash
# The page's mutation score (make mutation): StrykerJS, pinned in tools/stryker/ and installed there
# with npm ci when its lock file has changed, mutates resources/web/js/rules/ and core/ and runs the
# node tests (tests/unit/web_app/*.test.mjs) against each mutant. The report is in
# build/mutation/index.html, the score per file in the table printed at the end.
#   scripts/run-mutation.sh [FILE-GLOB...]   e.g. resources/web/js/rules/dates.js to mutate one file
#   MUTATION_JOBS=N        test processes at once (default 4)
#   MUTATION_INCREMENTAL=1 keep the results of unchanged code and tests from the last run
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tools="$root/tools/stryker"
stamp="$tools/node_modules/.installed-lock.sha256"

for tool in node npm; do
  command -v "$tool" >/dev/null || { echo "mutation: $tool is missing (scripts/install-deps.sh test)"; exit 1; }
done
"$root/scripts/install-fast-check.sh"

wanted=$(sha256sum "$tools/package-lock.json" | cut -d' ' -f1)
if [ ! -x "$tools/node_modules/.bin/stryker" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
  (cd "$tools" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error > /dev/null)
  echo "$wanted" > "$stamp"
fi

mutate=()
if [ $# -gt 0 ]; then mutate=(--mutate "$(IFS=,; echo "$*")"); fi
cd "$root"
mkdir -p build/mutation
exec "$tools/node_modules/.bin/stryker" run "$tools/stryker.config.mjs" "${mutate[@]}"
