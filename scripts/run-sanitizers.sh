#!/usr/bin/env bash
# Builds the tests with the sanitizers, each kind in a build folder of its own, and runs them:
#   asan  the unit and GUI tiers under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
#   tsan  the store's tests (its serial queue and the saves and snapshots on it) under ThreadSanitizer
# Any report fails the run. Suppressions live in scripts/sanitizers/, for findings inside the
# system's libraries only. Extra configure options come from CMAKE_FLAGS, as in the Makefile.
#   scripts/run-sanitizers.sh [asan|tsan|all] [BUILD_ROOT]
set -euo pipefail
which=${1:-all}
build_root=${2:-.}
root=$(cd "$(dirname "$0")/.." && pwd)
suppressions="$root/scripts/sanitizers"
jobs=$(nproc)

configure() {
  local folder=$1 flags=$2; shift 2
  cmake -S "$root" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_BUILD_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=-O1 -g $flags" "-DCMAKE_EXE_LINKER_FLAGS=$flags" "$@" ${CMAKE_FLAGS:-} >/dev/null
}

# Builds quietly; on failure shows the end of the build's output.
build() {
  local folder=$1; shift
  if ! cmake --build "$folder" -j "$jobs" "$@" >"$folder/sanitizer-build.log" 2>&1; then
    tail -60 "$folder/sanitizer-build.log"; return 1
  fi
}

run_asan() {
  local folder="$build_root/build-asan"
  local flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
  configure "$folder" "$flags"
  build "$folder"
  # Mesa's driver is loaded up front, so that it stays loaded to the end and the leaks it keeps
  # until exit are reported under its name (suppressed) rather than an unloaded module's.
  local mesa preload=()
  mesa="/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so"
  [ -f "$mesa" ] && preload=(env "LD_PRELOAD=$mesa")
  # Left out: the page's rule tests run in Node, none of our code; the store's fault probe
  # under fiu-run, whose LD_PRELOAD interposer and the sanitizer's interceptors cannot share a
  # process (the normal build runs both); and the tests that drive GTK's own file chooser through
  # a folder (an import, a zip back-up's restore, the folder a farm is shared through or joined
  # from), whose folder loading keeps a 16 KB GLib buffer to the end: GLib has no frame pointers,
  # so the recorded stack ends at g_malloc and no suppression could name the chooser without
  # hiding every GLib allocation of ours too.
  # verify_asan_link_order=0: the preloaded driver comes before the sanitizer runtime.
  ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:strict_init_order=1:verify_asan_link_order=0:suppressions=$suppressions/asan.supp" \
  LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$suppressions/ubsan.supp" \
    "$root/scripts/with-display.sh" "${preload[@]}" ctest --test-dir "$folder" -L '^(unit|gui)$' \
      -E '^(web_app_rules|ProbeTest\..*|ImportGui\.ACsvChosenInTheFileChooser.*|WebAppGui\.AZipBackUpsPhotosJoinTheFarmOnlyWhenTheRestoreIsConfirmed|SharingGui\.(ShareFromTheFarm|JoiningKeeps).*)$' --output-on-failure -j "$jobs"
}

run_tsan() {
  local folder="$build_root/build-tsan"
  configure "$folder" "-fsanitize=thread" -DORVANE_WITH_GTK=OFF
  build "$folder" --target unit_store
  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions/tsan.supp" \
    "$folder/tests/unit/store/unit_store" --gtest_color=no --gtest_brief=1
}

case $which in
  asan) run_asan ;;
  tsan) run_tsan ;;
  all) run_asan; run_tsan ;;
  *) echo "usage: $0 [asan|tsan|all] [BUILD_ROOT]" >&2; exit 2 ;;
esac
