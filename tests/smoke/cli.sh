#!/usr/bin/env bash
# The program as a user meets it: odd arguments, a broken controller asset, analytics in the
# data folder, --print-settings on a damaged store, and a second game on one data folder.
# Usage: cli.sh <turnbuckle binary>
set -euo pipefail

game="${1:?usage: cli.sh <turnbuckle binary>}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
assets="$here/../../assets"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Runs the game with a time limit; sets rc, out (stdout) and err (stderr).
run() {
    set +e
    timeout 120 "$game" "$@" >"$work/out" 2>"$work/err"
    rc=$?
    set -e
    out="$(cat "$work/out")"
    err="$(cat "$work/err")"
}

lines() { [ -z "$1" ] && echo 0 || printf '%s\n' "$1" | wc -l; }

# --- Arguments: each odd one is one line on stderr and exit status 2 --------------------------
while IFS='|' read -r args expect; do
    [ -z "$args" ] && continue
    eval "set -- $args"
    run "$@" --data-dir "$work/args"
    [ "$rc" = 2 ] || fail "$args: exit $rc, expected 2"
    [ "$(lines "$err")" = 1 ] || fail "$args: expected one line, got: $err"
    case "$err" in *"$expect"*) ;; *) fail "$args: line does not name $expect: $err" ;; esac
done <<'TABLE'
--headless --bench-frames 10|--bench-frames
--headless --screenshot "$work/shot.png" --frames 5|--screenshot
--headless --frames 4294967297|--frames
--headless --frames 2147483648|--frames
--bench-frames 4294967297|--bench-frames
--headless --seconds inf|--seconds
--headless --seconds 1e400|--seconds
--headless --seconds nan|--seconds
--headless --seconds 0x10|--seconds
--headless --frames " 10"|--frames
--headless --frames 0x10|--frames
TABLE
[ ! -e "$work/shot.png" ] || fail "a refused --screenshot wrote a file"

# --- A broken controller asset stops the game before the first scene --------------------------
mkdir -p "$work/assets"
cp -r "$assets/controllers" "$work/assets/"
sed -i '0,/"length": *[0-9.]*/s//"length": "long"/' "$work/assets/controllers/fighter.json"
for args in "--headless --scene GamePlay --frames 30" "--headless --autoplay --bouts 1"; do
    # shellcheck disable=SC2086
    TB_ASSET_DIR="$work/assets" run $args --data-dir "$work/broken"
    [ "$rc" = 1 ] || fail "broken asset, $args: exit $rc, expected 1"
    [ "$(lines "$err")" = 1 ] || fail "broken asset, $args: expected one line, got: $err"
    case "$err" in *fighter.json*states*length*) ;; *) fail "broken asset: line names no file and field: $err" ;; esac
done

# --- Analytics land in the data folder ---------------------------------------------------------
# Straight into the bout, as after a restart: no one is there to pick an entrance.
run --headless --scene GamePlay --frames 1 --data-dir "$work/data"
python3 -c 'import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT OR REPLACE INTO kv VALUES (?, 1, NULL, ?)", ("GamePlay", "Restart"))
db.commit()' "$work/data/settings.db"
run --headless --scene GamePlay --frames 30 --data-dir "$work/data"
[ "$rc" = 0 ] || fail "bout start: exit $rc: $err"
grep -q '"event":"E_LevelStart"' "$work/data/analytics.jsonl" 2>/dev/null ||
    fail "no level-start event in $work/data/analytics.jsonl"

# --- --print-settings only looks --------------------------------------------------------------
run --print-settings --data-dir "$work/nothing-here"
[ "$rc" = 0 ] && [ -z "$out" ] || fail "print-settings on a missing folder: exit $rc, output $out"
[ ! -e "$work/nothing-here" ] || fail "print-settings made the data folder"
mkdir -p "$work/damaged"
head -c 5000 /dev/zero | tr '\0' 'J' >"$work/damaged/settings.db"
before="$(ls -la --time-style=+ "$work/damaged" | sha1sum)"
run --print-settings --data-dir "$work/damaged"
[ "$rc" = 1 ] || fail "print-settings on a damaged store: exit $rc, expected 1"
[ "$(lines "$err")" = 1 ] || fail "print-settings on a damaged store: expected one line: $err"
[ "$(ls -la --time-style=+ "$work/damaged" | sha1sum)" = "$before" ] ||
    fail "print-settings changed the damaged folder: $(ls "$work/damaged")"

# --- A second game on the same data folder saves nothing ----------------------------------------
if command -v flock >/dev/null 2>&1; then
    # A value the bout scene overwrites as it starts, so a save that gets through shows.
    python3 -c 'import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("UPDATE kv SET ival = 5 WHERE key = ? AND kind = 0", ("levelNumber",))
db.commit()' "$work/data/settings.db"
    settings_before="$("$game" --print-settings --data-dir "$work/data")"
    case "$settings_before" in *levelNumber=5*) ;; *) fail "could not prepare the store" ;; esac
    # This shell holds the folder's lock meanwhile, as a running game would.
    exec 9>"$work/data/settings.lock"
    flock -n 9 || fail "could not take the lock"
    run --headless --scene GamePlay --frames 30 --data-dir "$work/data"
    exec 9>&-
    [ "$rc" = 0 ] || fail "second game: exit $rc: $err"
    [ "$(printf '%s\n' "$err" | grep -c 'another Turnbuckle')" = 1 ] ||
        fail "second game: expected one line saying so: $err"
    [ "$("$game" --print-settings --data-dir "$work/data")" = "$settings_before" ] ||
        fail "second game changed the stored settings"
fi

if [ "$failures" -gt 0 ]; then
    echo "cli: $failures failure(s)"
    exit 1
fi
echo "cli: all checks passed"
