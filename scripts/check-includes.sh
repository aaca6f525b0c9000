#!/usr/bin/env bash
# Game folders build on each other one way:
#   platform <- state <- bout <- attacks <- cutscenes <- frontend <- scenes <- app
# A folder may include its own headers and those of folders before it, never one that builds
# on it. The autoplay bot sees the bout only through what a player sees: it includes no header
# of the fight, the attacks, the cut-scenes or the screens.
# Usage: scripts/check-includes.sh [repository root]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

order=(platform state bout attacks cutscenes frontend scenes app)
declare -A rank
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done

failures=0
for folder in "${order[@]}"; do
    [[ -d $folder ]] || continue
    while IFS=: read -r file line text; do
        included=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([a-z]+)\/.*/\1/' <<<"$text")
        [[ -n ${rank[$included]+x} ]] || continue
        if ((rank[$included] > rank[$folder])); then
            echo "$file:$line: $folder/ includes $included/, which builds on it"
            failures=$((failures + 1))
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' "$folder" \
                 --include='*.h' --include='*.cpp' || true)
done

while IFS=: read -r file line text; do
    echo "$file:$line: the autoplay bot includes a game component header: $text"
    failures=$((failures + 1))
done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(bout|attacks|cutscenes|frontend)/' \
             app/AutoplayBot.h app/AutoplayBot.cpp || true)

if ((failures > 0)); then
    echo "check-includes: $failures include(s) against the folder order"
    exit 1
fi
echo "check-includes: folder order holds"
