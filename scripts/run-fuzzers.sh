#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in a build folder of their own and runs each one
# for a bounded time over its seed corpus. Skips, saying why, when clang's fuzzer runtime is
# missing.  scripts/run-fuzzers.sh SECONDS_PER_TARGET [BUILD_DIR]
set -euo pipefail
seconds=${1:-20}
build_dir=${2:-build-fuzz}
root=$(cd "$(dirname "$0")/.." && pwd)

if ! command -v clang++ >/dev/null || ! echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long){return 0;}' \
     | clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
  echo "fuzz: skipped (clang's libFuzzer runtime is not installed)"
  exit 0
fi

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVANE_FUZZ=ON -DORVANE_WITH_GTK=OFF -DORVANE_BUILD_BENCH=OFF >/dev/null
# A target that no longer builds (a source it compiles in now needs another) says why.
if ! build_log=$(cmake --build "$build_dir" --target orvane_fuzzers 2>&1); then
  echo "fuzz: the fuzz targets do not build"; grep -E 'error|undefined reference' <<<"$build_log" | head -20
  exit 1
fi

status=0
for target in "$build_dir"/fuzz/*/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$root/fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus/." "$work/"
  if "$target" -max_total_time="$seconds" -print_final_stats=0 "$work" >"$work.log" 2>&1; then
    echo "fuzz: $name passed ($seconds s)"
  else
    echo "fuzz: $name FAILED"; tail -40 "$work.log"; status=1
  fi
  rm -rf "$work" "$work.log"
done
exit $status
