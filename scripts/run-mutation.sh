#!/usr/bin/env bash
# The page's mutation score (make mutation): StrykerJS, pinned in tools/stryker/ and installed there
# by scripts/install-node-tools.sh, mutates resources/web/js/rules/ and core/ and runs the
# node tests (tests/unit/web_app/*.test.mjs) against each mutant. The report is in
# build/mutation/index.html, the score per file in the table printed at the end.
#   scripts/run-mutation.sh [FILE-GLOB...]   e.g. resources/web/js/rules/dates.js to mutate one file
#   MUTATION_JOBS=N        test processes at once (default 4)
#   MUTATION_INCREMENTAL=1 keep the results of unchanged code and tests from the last run
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tools="$root/tools/stryker"
"$root/scripts/install-node-tools.sh" fast-check stryker

mutate=()
if [ $# -gt 0 ]; then mutate=(--mutate "$(IFS=,; echo "$*")"); fi
cd "$root"
mkdir -p build/mutation
exec "$tools/node_modules/.bin/stryker" run "$tools/stryker.config.mjs" "${mutate[@]}"
