#!/usr/bin/env bash
# Prints one table of the game's speed figures for one checkout, or for two side by side (the
# second column as a ratio against the first):
#
#   scripts/bench.sh [--threads N] [--runs R] [--frames F] CHECKOUT [OTHER_CHECKOUT]
#
# Each checkout is built in Release (in CHECKOUT/build/bench); the checkouts are measured in
# turns, run by run, so both see the same machine load, and each figure is the median of its
# runs. The physics-step figures come from this checkout's
# bench/BoutBench.cpp, built against each checkout's engine. Window rows need Xvfb and use
# Mesa's software renderer with LP_NUM_THREADS=N (default 2).
set -euo pipefail

threads=2 runs=3 frames=600
while [[ $# -gt 0 ]]; do
    case "$1" in
        --threads) threads="$2"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        --frames) frames="$2"; shift 2 ;;
        -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
        *) break ;;
    esac
done
[[ $# -ge 1 && $# -le 2 ]] || { echo "usage: $0 [--threads N] [--runs R] [--frames F] CHECKOUT [OTHER]" >&2; exit 2; }

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

checkouts=()
for c in "$@"; do checkouts+=("$(cd "$c" && pwd)"); done

build() {  # checkout -> prints the build dir
    local src="$1" out="$1/build/bench"
    cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$out" -j4 --target turnbuckle turnbuckle_core >/dev/null
    # This checkout's bout benchmark against that checkout's engine.
    # The bot's sources are the ones the checkout has (they grew from one file to three).
    local bot=()
    for f in AutoplayBot BotErrands CareerBot; do
        [[ -f "$src/app/$f.cpp" ]] && bot+=("$src/app/$f.cpp")
    done
    c++ -std=c++20 -O2 -DNDEBUG -I"$src" "$here/bench/BoutBench.cpp" "${bot[@]}" \
        "$out/libturnbuckle_core.a" -lbenchmark -lbenchmark_main -lsqlite3 -lpthread \
        -o "$out/bout_bench"
    echo "$out"
}

# Each measure below takes one sample; the loop at the end takes them in turns across the
# checkouts and keeps each figure's median.
headless_ratio() {  # game seconds per wall second of an autoplay bout series
    local bin="$1" secs=600 t0 t1
    rm -rf "$work/data"
    t0=$(date +%s%N)
    "$bin" --headless --scene GamePlay --autoplay --seconds "$secs" --seed 3 --data-dir "$work/data" >/dev/null
    t1=$(date +%s%N)
    python3 -c "print($secs * 1e9 / ($t1 - $t0))"
}

headless_rss() {  # peak resident set of a two-minute autoplay run, in MB
    rm -rf "$work/data"
    /usr/bin/time -f "%M" -o "$work/rss" "$1" --headless --scene GamePlay --autoplay --seconds 120 \
        --seed 3 --data-dir "$work/data" >/dev/null
    python3 -c "print(int(open('$work/rss').read().split()[-1]) / 1024)"
}

first_frame() {  # wall ms from launch to the end of the first headless frame (from its trace line)
    local bin="$1" t0
    rm -f "$work/trace"
    t0=$EPOCHREALTIME
    "$bin" --headless --scene GamePlay --frames 1 --data-dir "$work/data" --trace "$work/trace" \
        >/dev/null 2>&1 || true
    python3 -c 'import json,sys
for l in open(sys.argv[1]):
    e = json.loads(l)
    if e["event"] == "first-frame": print((e["wall_us"] - float(sys.argv[2].replace(",", ".")) * 1e6) / 1e3)' \
        "$work/trace" "$t0" 2>/dev/null || true
}

startup() {  # wall ms from start to process exit, of a run of one frame (a window run: drawn)
    local bin="$1" t0 t1
    shift
    t0=$(date +%s%N)
    "$bin" "$@" --scene GamePlay --frames 1 --data-dir "$work/data" >/dev/null 2>&1 || true
    t1=$(date +%s%N)
    python3 -c "print(($t1 - $t0) / 1e6)"
}

steps() {  # physics step p50 and p99 in microseconds
    "$1" --benchmark_filter=BM_BoutPhysicsStep --benchmark_format=json 2>/dev/null |
        python3 -c 'import json,sys; b=json.load(sys.stdin)["benchmarks"][0]; print(b["p50_us"], b["p99_us"])'
}

allocs() {  # allocations per frame of a bout in full swing
    "$1" --benchmark_filter=BM_BoutAllocations --benchmark_format=json 2>/dev/null |
        python3 -c 'import json,sys; print(json.load(sys.stdin)["benchmarks"][0]["allocs_per_frame"])'
}

window_frames() {  # median and p99 frame times in ms of one drawn bout (no entrance choice first)
    LP_NUM_THREADS="$threads" "$1" --scene GamePlay --set GamePlay=Restart --seed 3 --bench-frames "$frames" \
        --data-dir "$work/data" 2>/dev/null | grep '^frames=' |
        sed 's/.*median_ms=\([0-9.]*\).*p99_ms=\([0-9.]*\).*/\1 \2/' || true
}

have_x=0
if command -v Xvfb >/dev/null 2>&1; then
    display=":$((100 + RANDOM % 400))"
    Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
    export DISPLAY="$display"
    have_x=1
fi

outs=()
for src in "${checkouts[@]}"; do outs+=("$(build "$src")"); done

sample() {  # checkout index, figure, command...: appends the command's words to the figures
    local i="$1" key="$2" value
    shift 2
    value=$("$@") || true
    local k=0
    for v in $value; do
        echo "$v" >>"$work/$i.$key.$k"
        k=$((k + 1))
    done
}
for run in $(seq "$runs"); do
    for i in "${!outs[@]}"; do
        bin="${outs[$i]}/app/turnbuckle"
        sample "$i" ratio headless_ratio "$bin"
        sample "$i" steps steps "${outs[$i]}/bout_bench"
        [[ $run == 1 ]] && sample "$i" alloc allocs "${outs[$i]}/bout_bench"
        sample "$i" rss headless_rss "$bin"
        for _ in 1 2 3 4 5; do sample "$i" start startup "$bin" --headless; done
        for _ in 1 2 3 4 5; do sample "$i" first first_frame "$bin"; done
        if [[ $have_x == 1 ]]; then
            for _ in 1 2 3; do sample "$i" wstart startup "$bin"; done
            sample "$i" window window_frames "$bin"
        fi
    done
done

declare -A fig
figure() {  # checkout index, file key -> median, or n/a
    if [[ -s "$work/$1.$2" ]]; then
        python3 -c 'import sys,statistics; v=[float(x) for x in open(sys.argv[1])]; print(f"{statistics.median(v):.4g}")' "$work/$1.$2"
    else
        echo n/a
    fi
}
for i in "${!outs[@]}"; do
    fig[$i,ratio]=$(figure "$i" ratio.0)
    fig[$i,p50]=$(figure "$i" steps.0)
    fig[$i,p99]=$(figure "$i" steps.1)
    fig[$i,alloc]=$(figure "$i" alloc.0)
    fig[$i,start]=$(figure "$i" start.0)
    fig[$i,first]=$(figure "$i" first.0)
    fig[$i,rss]=$(figure "$i" rss.0)
    fig[$i,wstart]=$(figure "$i" wstart.0)
    fig[$i,wmed]=$(figure "$i" window.0)
    fig[$i,wp99]=$(figure "$i" window.1)
done
i=${#outs[@]}

rows=("ratio|headless autoplay, game s per wall s|x"
      "p50|physics step p50|us"
      "p99|physics step p99|us"
      "alloc|allocations per bout frame|n"
      "first|headless start to first frame|ms"
      "start|headless one-frame run, exit included|ms"
      "wstart|window start to first drawn frame|ms"
      "rss|headless peak RSS|MB"
      "wmed|window frame median (LP_NUM_THREADS=$threads)|ms"
      "wp99|window frame p99 (LP_NUM_THREADS=$threads)|ms")
if [[ $i == 1 ]]; then
    printf '| %-44s | %12s |\n' "what" "$(basename "${checkouts[0]}")"
    printf '|%s|%s|\n' "$(printf -- '-%.0s' {1..46})" "$(printf -- '-%.0s' {1..14})"
    for r in "${rows[@]}"; do
        IFS='|' read -r key label unit <<<"$r"
        printf '| %-44s | %12s |\n' "$label ($unit)" "${fig[0,$key]}"
    done
else
    printf '| %-44s | %12s | %12s | %8s |\n' "what" "$(basename "${checkouts[0]}")" "$(basename "${checkouts[1]}")" "ratio"
    printf '|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..46})" "$(printf -- '-%.0s' {1..14})" "$(printf -- '-%.0s' {1..14})" "$(printf -- '-%.0s' {1..10})"
    for r in "${rows[@]}"; do
        IFS='|' read -r key label unit <<<"$r"
        a=${fig[0,$key]} b=${fig[1,$key]}
        ratio=$(python3 -c "a,b='$a','$b'; print(f'{float(b)/float(a):.2f}' if a not in ('n/a','0') and b!='n/a' else 'n/a')" 2>/dev/null || echo n/a)
        printf '| %-44s | %12s | %12s | %8s |\n' "$label ($unit)" "$a" "$b" "$ratio"
    done
fi
