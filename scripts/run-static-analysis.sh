#!/usr/bin/env bash
# Static analysis of our own sources: clang-tidy with the checked-in .clang-tidy over the compile
# database of a build folder (and of the fuzz build folder, for the fuzz targets), then cppcheck
# for what clang-tidy does not look for. Any warning of either fails the run.
#   scripts/run-static-analysis.sh BUILD_DIR [FUZZ_BUILD_DIR]
set -euo pipefail
build_dir=$(cd "${1:-build}" && pwd)
fuzz_build_dir=${2:-}
root=$(cd "$(dirname "$0")/.." && pwd)
folders="(app|store|web|print|platform|tests|fuzz)/"
jobs=$(nproc)
status=0

for tool in run-clang-tidy clang-tidy cppcheck; do
  command -v "$tool" >/dev/null || { echo "static analysis: $tool is missing (scripts/install-deps.sh test)"; exit 1; }
done

# Runs clang-tidy over our files in one compile database; prints the findings, if any. The core
# libraries reach our headers through their layer's links in the build folder
# (cmake/Layers.cmake), so a header is ours under the sources or under those links.
tidy() {
  local database=$1 files=$2 log
  log=$(mktemp)
  if run-clang-tidy -quiet -p "$database" -j "$jobs" \
       -header-filter="^($root|$database/layer-includes/[a-z]+)/$folders" "$files" >"$log" 2>&1; then
    rm -f "$log"; return 0
  fi
  # Each finding once (a header's shows in every file that includes it), with its context lines.
  sed 's/\x1b\[[0-9;]*m//g' "$log" | awk '
    /^\/.*: (warning|error): / { key = $0; show = !(key in seen); seen[key] = 1; if (show) print; next }
    /^(clang-tidy|[0-9]+ warnings?( and [0-9]+ errors?)? generated|Suppressed|Use -header-filter|Error while processing)/ { show = 0; next }
    show { print }'
  rm -f "$log"; return 1
}

count=$(python3 -c 'import json,re,sys; print(sum(1 for e in json.load(open(sys.argv[1])) if re.match(sys.argv[2], e["file"])))' \
  "$build_dir/compile_commands.json" "^$root/(app|store|web|print|platform|tests)/")
if tidy "$build_dir" "^$root/(app|store|web|print|platform|tests)/"; then
  echo "static analysis: clang-tidy clean over $count files"
else
  echo "static analysis: clang-tidy FAILED"; status=1
fi
if [ -n "$fuzz_build_dir" ] && [ -f "$fuzz_build_dir/compile_commands.json" ]; then
  if tidy "$(cd "$fuzz_build_dir" && pwd)" "^$root/fuzz/"; then
    echo "static analysis: clang-tidy clean over the fuzz targets"
  else
    echo "static analysis: clang-tidy FAILED on the fuzz targets"; status=1
  fi
fi

# Warnings, performance and portability: its style class is mostly taste, and wrong about
# aggregates filled by designated initializers. Our headers only; the system's are not parsed.
if cppcheck --std=c++20 --language=c++ --library=googletest --enable=warning,performance,portability \
     --inline-suppr --quiet --error-exitcode=1 --suppress=missingIncludeSystem -I "$root" -j "$jobs" \
     "$root"/{app,store,web,print,platform,tests,fuzz}; then
  echo "static analysis: cppcheck clean"
else
  echo "static analysis: cppcheck FAILED"; status=1
fi
exit $status
