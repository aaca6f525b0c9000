#!/usr/bin/env bash
# Replays as a user meets them: a recorded autoplay bout replays headless to the same result
# line and exit 0 (and part of one in a window, under a virtual X server if at hand); a replay
# that no longer ends as recorded is one line and exit 1; a cut, foreign, damaged or
# other-version file is one line and exit 2. Usage: replay.sh <turnbuckle binary>
set -euo pipefail

game="${1:?usage: replay.sh <turnbuckle binary>}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

run() {
    set +e
    timeout 600 "$@" >"$work/out" 2>"$work/err"
    rc=$?
    set -e
    out="$(cat "$work/out")"
    err="$(cat "$work/err")"
}

lines() { [ -z "$1" ] && echo 0 || printf '%s\n' "$1" | wc -l; }

# Rewrites the closing checksum after an edit, so that only the edit is wrong.
reseal() {
    python3 - "$1" <<'PY'
import sys
path = sys.argv[1]
data = open(path, "rb").read()
body = data[: data.rindex(b"check ")]
h = 0xCBF29CE484222325
for b in body:
    h = ((h ^ b) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
open(path, "wb").write(body + b"check %016x\n" % h)
PY
}

# --- A recorded autoplay bout replays to the same line ----------------------------------------
run "$game" --headless --autoplay --bouts 1 --seed 11 --data-dir "$work/data" --record "$work/bout.tbr"
[ "$rc" = 0 ] || fail "recording: exit $rc: $err"
recorded="$out"
case "$recorded" in "bout 1: winner="*) ;; *) fail "recording printed no result line: $recorded" ;; esac
run "$game" --headless --replay "$work/bout.tbr"
[ "$rc" = 0 ] || fail "headless replay: exit $rc: $err"
[ "$out" = "$recorded" ] || fail "headless replay printed '$out', recorded '$recorded'"

# In a window: 15 s of a recorded bout (a whole one takes minutes on the software renderer).
if command -v xvfb-run >/dev/null 2>&1; then
    run "$game" --headless --autoplay --scene GamePlay --frames 900 --seed 11 \
        --data-dir "$work/data-short" --record "$work/short.tbr"
    [ "$rc" = 0 ] || fail "short recording: exit $rc: $err"
    run env LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" "$game" \
        --replay "$work/short.tbr"
    [ "$rc" = 0 ] || fail "window replay: exit $rc: $err"
else
    echo "replay: xvfb-run is not installed; window replay skipped"
fi

# --- A replay that parts from the recording: one line, exit 1 ---------------------------------
cp "$work/bout.tbr" "$work/parted.tbr"
sed -i '0,/ state [0-9a-f]*$/s// state 0000000000000000/' "$work/parted.tbr"
reseal "$work/parted.tbr"
run "$game" --headless --replay "$work/parted.tbr"
[ "$rc" = 1 ] || fail "parted replay: exit $rc, expected 1"
[ "$(lines "$err")" = 1 ] || fail "parted replay: expected one line, got: $err"
case "$err" in *"parted from the recording by frame"*) ;; *) fail "parted replay: $err" ;; esac

# --- Bad files: one line naming what is wrong, exit 2 -----------------------------------------
head -c 3000 "$work/bout.tbr" >"$work/cut.tbr"
printf 'hello\n' >"$work/foreign.tbr"
sed '1s/ 1$/ 7/' "$work/bout.tbr" >"$work/format.tbr"
sed '2s/^program .*/program 0.0.1-old/' "$work/bout.tbr" >"$work/program.tbr"
reseal "$work/program.tbr"
sed '0,/touch-down 1/s//touch-dawn 1/' "$work/bout.tbr" >"$work/damaged.tbr"
while IFS='|' read -r file expect; do
    [ -z "$file" ] && continue
    run "$game" --headless --replay "$work/$file"
    [ "$rc" = 2 ] || fail "$file: exit $rc, expected 2"
    [ "$(lines "$err")" = 1 ] || fail "$file: expected one line, got: $err"
    case "$err" in *"$expect"*) ;; *) fail "$file: line does not say $expect: $err" ;; esac
done <<'TABLE'
cut.tbr|truncated
foreign.tbr|not a turnbuckle replay
format.tbr|replay format 7
program.tbr|recorded by turnbuckle 0.0.1-old
damaged.tbr|damaged
missing.tbr|cannot read it
TABLE

# A recording that cannot be written is refused before the run.
run "$game" --headless --frames 5 --data-dir "$work/data" --record "$work/no/such/folder.tbr"
[ "$rc" = 2 ] || fail "unwritable recording: exit $rc, expected 2"
[ "$(lines "$err")" = 1 ] || fail "unwritable recording: expected one line, got: $err"

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "replay: all good"
