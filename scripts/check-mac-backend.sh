#!/usr/bin/env bash
# Compile-checks the macOS backend on Linux: no Mac and no macOS SDK are needed. clang parses every
# platform/mac/*.mm and header as Objective-C++ with ARC against our own declarations of Apple's
# SDK (platform/mac/sdk-declarations/), twice:
#   - for Linux, against libstdc++: a call the declarations lack, a misspelt selector, a missing
#     required method of a protocol and every C++ error fail here;
#   - for the Mac itself (arm64-apple-macos12.0, the deployment target), against libc++ as macOS
#     configures it, with unguarded availability as an error: a call to a declaration newer than
#     macOS 12.0 outside its `if (@available(...))` fails here.
# Then scripts/mac-check/declared-methods.mjs fails a method that no @interface or protocol
# declares (a misspelt optional delegate method, which WebKit would never call).
#   scripts/check-mac-backend.sh            every file of platform/mac/
#   scripts/check-mac-backend.sh FILE...    only these
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

compiler="${CLANGXX:-clang++}"
if ! command -v "$compiler" >/dev/null; then
  echo "check-mac-backend: $compiler not found (Debian's clang package; make deps-test installs it)" >&2
  exit 1
fi

# The Apple target's C++ library is libc++ (libc++-14-dev) and its C library headers those of an
# arm64 machine (libc6-dev-arm64-cross): Debian's own glibc headers are for x86-64 word sizes. The
# few Apple libc declarations libc++ wants beyond glibc are in scripts/mac-check/apple-libc/.
resource_dir="$("$compiler" -print-resource-dir)"
libcxx_headers="$(cd "$resource_dir/../../.." && pwd)/include/c++/v1"
arm64_libc_headers=/usr/aarch64-linux-gnu/include
for headers in "$libcxx_headers" "$arm64_libc_headers"; do
  if [ ! -d "$headers" ]; then
    echo "check-mac-backend: $headers is missing (libc++-14-dev, libc6-dev-arm64-cross; make deps-test installs them)" >&2
    exit 1
  fi
done

common_flags=(
  -fsyntax-only -x objective-c++ -std=c++20 -fobjc-arc -fblocks
  -Wall -Wextra -Werror -Wundeclared-selector -Wno-pragma-once-outside-header
  -I platform/mac/sdk-declarations -I "$root"
)
# Without an Apple runtime named, clang refuses ARC on Linux ("-fobjc-arc is not supported on
# platforms using the legacy runtime").
linux_flags=(-fobjc-runtime=macosx-12.0)
# The include order is the one clang gives a Mac: C++ library, compiler, C library. The C library
# headers are glibc's: clang's Apple predefine of __nonnull clashes with glibc's macro of that
# name, glibc's C++ features come with _GNU_SOURCE (implied only on Linux targets), and its
# ctype macros would reach into a locale_t that libc++ passes as 0.
apple_flags=(
  -target arm64-apple-macos12.0 -Wunguarded-availability
  -nostdinc++ -nostdlibinc -isystem "$libcxx_headers" -isystem scripts/mac-check/apple-libc
  -isystem "$resource_dir/include" -isystem "$arm64_libc_headers" -idirafter /usr/include
  -U__nonnull -D_GNU_SOURCE -D__NO_CTYPE
)

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(find platform/mac -maxdepth 1 -type f \( -name '*.mm' -o -name '*.h' \) | sort)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "check-mac-backend: no files in platform/mac" >&2
  exit 1
fi

# One file under one target; its messages are printed together, so parallel runs do not mix them.
compile() {
  local target="$1" file="$2" output
  local -a flags=("${common_flags[@]}")
  if [ "$target" = apple ]; then flags+=("${apple_flags[@]}"); else flags+=("${linux_flags[@]}"); fi
  if ! output=$("$compiler" "${flags[@]}" "$file" 2>&1); then
    printf '%s\ncheck-mac-backend: %s does not compile against the declarations (%s target)\n' \
      "$output" "$file" "$target" >&2
    return 1
  fi
}

jobs="${CHECK_MAC_JOBS:-$(nproc)}"
failures_file=$(mktemp)
trap 'rm -f "$failures_file"' EXIT
running=0
for target in linux apple; do
  for file in "${files[@]}"; do
    { compile "$target" "$file" || echo "$file" >>"$failures_file"; } &
    running=$((running + 1))
    if [ $running -ge "$jobs" ]; then wait -n || true; running=$((running - 1)); fi
  done
done
wait

failed=0
[ -s "$failures_file" ] && failed=1
mapfile -t implementations < <(printf '%s\n' "${files[@]}" | grep '\.mm$' || true)
if [ ${#implementations[@]} -gt 0 ] && ! node scripts/mac-check/declared-methods.mjs "${implementations[@]}"; then
  failed=1
fi
[ $failed -eq 0 ] && echo "check-mac-backend: ${#files[@]} files of platform/mac compile against the declarations" \
  "for Linux and for arm64-apple-macos12.0, and declare every method they define"
exit $failed
