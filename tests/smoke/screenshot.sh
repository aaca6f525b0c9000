#!/usr/bin/env bash
# The bout drawn under a virtual X server with Mesa's software renderer: two screenshots of an
# autoplayed bout must be 1280x720 real pictures, and a health bar must have shrunk in the
# later one. Usage: screenshot.sh <turnbuckle binary>
set -euo pipefail

game="${1:?usage: screenshot.sh <turnbuckle binary>}"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "screenshot: xvfb-run is not installed; skipped"
    exit 0
fi
if ! command -v python3 >/dev/null 2>&1; then
    echo "screenshot: python3 is not installed; skipped"
    exit 0
fi

# Sanitizer builds: the graphics driver is loaded and unloaded at run time, and its leftovers
# cannot be told apart from ours once it is gone; the unit tests check the game for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Scripted runs step a fixed 1/60 s, so with a seed frame N always shows the same moment.
# With seed 2 the bot's entrance has handed over to the bout by frame 1200 (the car arrival,
# another seed's pick, is still fading in then); the bell rings soon after, and 20 s more leave
# room for blows to land.
shoot() {
    local file="$1" frames="$2"
    mkdir -p "$work/data-$frames"
    xvfb-run -a -s "-screen 0 1280x720x24" "$game" --screenshot "$work/$file" \
        --frames "$frames" --scene GamePlay --autoplay --seed 2 --data-dir "$work/data-$frames"
}

shoot early.png 1200
shoot later.png 2400
python3 "$here/pngcheck.py" "$work/early.png" "$work/later.png"
