#!/usr/bin/env bash
# Compile-checks the macOS backend on Linux: no Mac and no macOS SDK are needed. clang parses every
# platform/mac/*.mm and header as Objective-C++ with ARC against our own declarations of Apple's
# SDK (platform/mac/sdk-declarations/), so a call they lack, a misspelt selector or a missing
# method of a delegate protocol fails here. Availability is not checked (clang checks it only
# for Apple targets); docs/architecture.md lists the calls newer than macOS 12.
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

# Without an Apple runtime named, clang refuses ARC on Linux ("-fobjc-arc is not supported on
# platforms using the legacy runtime").
flags=(
  -fsyntax-only -x objective-c++ -std=c++20 -fobjc-arc -fblocks -fobjc-runtime=macosx-12.0
  -Wall -Wextra -Werror -Wundeclared-selector -Wno-pragma-once-outside-header
  -I platform/mac/sdk-declarations -I "$root"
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

failed=0
for file in "${files[@]}"; do
  if ! "$compiler" "${flags[@]}" "$file"; then
    echo "check-mac-backend: $file does not compile against the declarations" >&2
    failed=1
  fi
done
[ $failed -eq 0 ] && echo "check-mac-backend: ${#files[@]} files of platform/mac compile against the declarations"
exit $failed
