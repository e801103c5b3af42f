#!/usr/bin/env bash
# Installs the Debian packages that are missing; does nothing when all are there.
#   scripts/install-deps.sh build   what building and running the app needs
#   scripts/install-deps.sh test    that, plus what the test tiers and benchmarks need
set -euo pipefail

build_packages=(
  build-essential cmake ninja-build pkg-config
  libgtk-4-dev libwebkitgtk-6.0-dev libicu-dev nlohmann-json3-dev libarchive-dev
  dpkg-dev file
)
test_packages=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth dbus-daemon xdotool x11-utils
  unicode-data poppler-utils fiu-utils xfsprogs util-linux
  clang libfuzzer-14-dev libclang-rt-14-dev clang-tidy cppcheck libc++-14-dev libc6-dev-arm64-cross
  desktop-file-utils appstream nodejs libreoffice-calc-nogui
  at-spi2-core gir1.2-atspi-2.0 gir1.2-gtk-4.0 python3-gi
  syncthing iproute2 curl python3
)

# Debian's nodejs comes without npm, which installs the page's linter; a Node.js that brings its
# own npm (NodeSource's conflicts with Debian's npm package) needs nothing more.
command -v npm >/dev/null || test_packages+=(npm)

wanted=("${build_packages[@]}")
if [ "${1:-build}" = test ]; then
  wanted+=("${test_packages[@]}")
fi

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
# On a fresh desktop the system's automatic updates often hold the package manager's locks: wait
# for them, saying so, rather than fail. apt-get install waits through its own lock timeout;
# apt-get update has none for the package lists' lock, so it is tried again while that is held.
update_package_lists() {
  local output waited=0
  while ! output=$("${sudo[@]}" apt-get update -q 2>&1); do
    if ! grep -qiE 'could not get lock|unable to lock' <<<"$output" || [ $waited -ge 1800 ]; then
      echo "$output"; return 1
    fi
    [ $waited -eq 0 ] && echo "Waiting for another package manager to finish (the package lists are locked)..."
    sleep 5; waited=$((waited + 5))
  done
  echo "$output" | tail -1
}
echo "Installing missing packages: ${missing[*]}"
update_package_lists
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
  -o DPkg::Lock::Timeout=1800 "${missing[@]}"
