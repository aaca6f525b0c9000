#!/usr/bin/env bash
# The browser build.
#   scripts/web.sh build                 makes build/web/ (index.html, turnbuckle.js, .wasm, .data)
#   scripts/web.sh serve [--lan] [--port N]
#                                        serves build/web/ on 127.0.0.1 (with --lan, on every
#                                        address, printing the machine's network addresses)
#   scripts/web.sh test                  builds, then plays the page in headless Chromium
#                                        (tests/web/browser_test.mjs, Node and no packages)
#   scripts/web.sh measure [--seconds N] [--runs N] [--pixels N] [--trace]
#                                        start-up and bout frame-rate figures of build/web/ in
#                                        the same browser (tests/web/measure.mjs); --trace adds
#                                        where a bout frame's time goes, by browser thread
# The compiler is Debian 13's emscripten (Debian 12's lacks <coroutine>), kept in a minimal
# Debian 13 root under build/web-toolchain, made on the first build (about two minutes, needs
# root, debootstrap and the network). TB_WEB_ROOT names another ready root instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
toolchain="${TB_WEB_ROOT:-$root/build/web-toolchain}"
objects="$root/build/web-obj"
site="$root/build/web"
mirror="${TB_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
# Where this checkout appears inside the root: one place per checkout, so that checkouts
# sharing a root (TB_WEB_ROOT) each compile their own sources.
inside="/trees/$(basename "$root")-$(printf %s "$root" | sha1sum | cut -c1-8)"
toolchain_packages=(emscripten libstb-dev nlohmann-json3-dev rapidjson-dev libglm-dev cmake ninja-build)
fonts_dir=/usr/share/fonts/truetype/dejavu
# The page's fonts keep Latin-1, the punctuation, arrows and a few symbols (a twentieth of the
# files; the game's texts are ASCII); text outside it draws as the font's box.
font_glyphs="U+0020-007E,U+00A0-00FF,U+0152-0153,U+0160-0161,U+0178,U+017D-017E,U+0192,U+02C6,\
U+02DC,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2195,U+2212,U+2264-2265,U+25B2,U+25B6,\
U+25BC,U+25C0,U+FFFD"

die() {
    echo "web.sh: $*" >&2
    exit 1
}

toolchain_ready() {
    local p
    [ -x "$toolchain/usr/bin/em++" ] || return 1
    for p in "${toolchain_packages[@]}"; do
        chroot "$toolchain" dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" ||
            return 1
    done
}

ensure_toolchain() {
    [ "$(id -u)" -eq 0 ] || die "the toolchain runs in a chroot: run as root (CI does)"
    toolchain_ready && return 0
    if [ ! -x "$toolchain/usr/bin/apt-get" ]; then
        command -v debootstrap >/dev/null ||
            die "debootstrap is missing (scripts/install-deps.sh installs it)"
        echo "== web: making a Debian 13 root in $toolchain (once)"
        rm -rf "$toolchain.partial"
        debootstrap --variant=minbase trixie "$toolchain.partial" "$mirror" >/dev/null ||
            die "debootstrap failed; see $toolchain.partial/debootstrap/debootstrap.log"
        mv "$toolchain.partial" "$toolchain"
    fi
    echo "== web: installing ${toolchain_packages[*]} into $toolchain"
    chroot "$toolchain" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive chroot "$toolchain" \
        apt-get install -y -qq --no-install-recommends "${toolchain_packages[@]}" >/dev/null
    toolchain_ready || die "the toolchain root still lacks packages"
}

mounted=()
cleanup() {
    local m
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[$i]}" 2>/dev/null || umount -l "${mounted[$i]}" || true
    done
}

mount_into_toolchain() {
    trap cleanup EXIT
    mkdir -p "$toolchain$inside" "$toolchain/proc"
    if ! mountpoint -q "$toolchain/proc"; then
        mount -t proc proc "$toolchain/proc"
        mounted+=("$toolchain/proc")
    fi
    if ! mountpoint -q "$toolchain$inside"; then
        mount --bind "$root" "$toolchain$inside"
        mounted+=("$toolchain$inside")
    fi
}

build() {
    ensure_toolchain
    [ -f "$fonts_dir/DejaVuSans.ttf" ] || die "$fonts_dir/DejaVuSans.ttf missing (package fonts-dejavu-core)"
    mkdir -p "$objects/fonts"
    local face
    for face in DejaVuSans DejaVuSans-Bold; do
        [ "$objects/fonts/$face.ttf" -nt "$fonts_dir/$face.ttf" ] &&
            [ "$objects/fonts/$face.ttf" -nt "$root/scripts/web.sh" ] && continue
        if command -v pyftsubset >/dev/null; then
            pyftsubset "$fonts_dir/$face.ttf" --unicodes="$font_glyphs" --no-hinting \
                --layout-features=kern --legacy-kern --output-file="$objects/fonts/$face.ttf" \
                2>/dev/null || die "pyftsubset could not subset $face.ttf"
        else
            echo "== web: pyftsubset missing (package fonttools): the page gets whole fonts"
            cp "$fonts_dir/$face.ttf" "$objects/fonts/"
        fi
    done
    # Objects configured where the checkout appeared elsewhere in the root are not this one's.
    if [ -f "$objects/CMakeCache.txt" ] &&
        ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$inside" "$objects/CMakeCache.txt"; then
        echo "== web: $objects was configured for another place; configuring it afresh"
        rm -rf "$objects/CMakeCache.txt" "$objects/CMakeFiles"
    fi
    mount_into_toolchain
    local jobs="${TB_WEB_JOBS:-$(nproc)}"
    echo "== web: compiling"
    chroot "$toolchain" /usr/bin/env -i HOME=/tmp PATH=/usr/bin:/bin LANG=C.UTF-8 bash -c "
        set -e
        cd $inside
        emcmake cmake -S . -B build/web-obj -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DTB_FONT_SOURCE_DIR=$inside/build/web-obj/fonts >/dev/null
        cmake --build build/web-obj -j $jobs"
    rm -rf "$site.partial"
    mkdir -p "$site.partial"
    cp "$objects/site/turnbuckle.js" "$objects/site/turnbuckle.wasm" "$objects/site/turnbuckle.data" \
        "$site.partial/"
    cp "$root/platform/web/index.html" "$site.partial/index.html"
    rm -rf "$site"
    mv "$site.partial" "$site"
    local total
    total=$(du -cb "$site"/* | tail -1 | cut -f1)
    echo "== web: $site ready ($(awk -v b="$total" 'BEGIN { printf "%.1f MB", b / 1e6 }'))"
    ls -l "$site" | tail -n +2 | awk '{ printf "   %-18s %9d bytes\n", $9, $5 }'
}

serve() {
    local host=127.0.0.1 port=8080
    while [ $# -gt 0 ]; do
        case "$1" in
            --lan) host=0.0.0.0 ;;
            --port) port="${2:?--port needs a number}"; shift ;;
            *) die "serve: unknown option $1" ;;
        esac
        shift
    done
    [ -f "$site/index.html" ] || die "nothing to serve: run scripts/web.sh build first"
    if [ "$host" = 0.0.0.0 ]; then
        echo "Open on a phone on the same network:"
        local addr
        for addr in $(hostname -I 2>/dev/null); do
            case "$addr" in *:*) continue ;; esac
            echo "   http://$addr:$port/"
        done
    else
        echo "Serving http://127.0.0.1:$port/"
    fi
    exec python3 "$root/scripts/web_serve.py" --bind "$host" --port "$port" "$site"
}

browser_test() {
    local chromium
    chromium="$(command -v chromium || command -v chromium-browser || true)"
    if [ -z "$chromium" ]; then
        echo "== web: SKIP browser test: chromium is not installed (scripts/install-deps.sh installs it)"
        return 0
    fi
    build
    local runner="$root/build/web-test"
    mkdir -p "$runner"
    echo "== web: browser test ($("$chromium" --version 2>/dev/null | head -1))"
    TMPDIR="$runner" node "$root/tests/web/browser_test.mjs" "$site" \
        ${TB_WEB_SHOTS:+--screenshots "$TB_WEB_SHOTS"}
}

measure() {
    [ -f "$site/index.html" ] || die "nothing to measure: run scripts/web.sh build first"
    # SwiftShader starts one worker per CPU of the machine and pins them all to the first CPUs,
    # as many as this process may use, whichever those are: pinned elsewhere, the workers share
    # CPUs 0.. with whatever runs there.
    local cpus count
    cpus=$(awk '/^Cpus_allowed_list/ {print $2}' /proc/self/status)
    count=$(nproc)
    if [ "$cpus" != "0" ] && [ "$cpus" != "0-$((count - 1))" ]; then
        echo "web: note: this runs on CPUs $cpus, but SwiftShader's workers run on CPUs 0-$((count - 1)); measure with taskset -c 0-$((count - 1)) and nothing else there"
    fi
    local runner="$root/build/web-test"
    mkdir -p "$runner"
    TMPDIR="$runner" node "$root/tests/web/measure.mjs" "$site" "$@"
}

case "${1:-}" in
    build) build ;;
    measure) shift; measure "$@" ;;
    test) browser_test ;;
    serve) shift; serve "$@" ;;
    *) echo "usage: scripts/web.sh build | serve [--lan] [--port N] | test | measure [--seconds N] [--runs N] [--pixels N] [--trace]" >&2; exit 2 ;;
esac
