#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal build and an
# address + undefined-behaviour sanitizer build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="$(nproc)"
for variant in debug asan; do
    dir="$root/build/$variant"
    san=OFF
    [ "$variant" = asan ] && san=ON
    echo "== $variant build"
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTB_SANITIZE="$san" >/dev/null
    cmake --build "$dir" -j "$jobs"
    echo "== $variant tests"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
done
# The browser build, played in headless Chromium. Its compiler lives in a chroot (root only).
if [ "$(id -u)" -eq 0 ]; then
    "$root/scripts/web.sh" test
else
    echo "== web: SKIP browser build and test: its toolchain runs in a chroot, which needs root"
fi
