#!/bin/sh
# The monkey soak: EVENTS monkey events spread over SEEDS seeds (FIRST_SEED, FIRST_SEED+1, ...),
# JOBS runs at a time, each under the sanitizers of the given runner build. Prints every seed's
# result and a summary line; exits 1 if any run failed (its log and recording stay in OUT).
#
#   tools/soak.sh RUNNER OUT [EVENTS] [SEEDS] [FIRST_SEED] [JOBS]
set -eu
runner=$1
out=$2
events=${3:-1000000}
seeds=${4:-8}
first=${5:-1}
jobs=${6:-$(nproc 2>/dev/null || echo 2)}
[ "$seeds" -ge 1 ] || { echo "soak: SEEDS must be at least 1" >&2; exit 2; }
per=$(( (events + seeds - 1) / seeds ))
mkdir -p "$out"
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

started=$(date +%s)
echo "soak: $((per * seeds)) monkey events, $seeds seeds from $first, $per each, $jobs at a time"
i=0
while [ "$i" -lt "$seeds" ]; do echo $((first + i)); i=$((i + 1)); done |
    xargs -P "$jobs" -I SEED sh -c '
        if "$0" --monkey SEED --events "$1" --record "$2/seed-SEED.play" --dump "$2/seed-SEED.json" \
               >"$2/seed-SEED.log" 2>&1; then
            echo "soak: seed SEED passed"
        else
            echo "soak: seed SEED FAILED (exit $?), see $2/seed-SEED.log"
            touch "$2/failed-SEED"
        fi' "$runner" "$per" "$out"

failed=$(ls "$out" | grep -c '^failed-' || true)
took=$(( $(date +%s) - started ))
if [ "$failed" -eq 0 ]; then
    echo "soak: $((per * seeds)) events across $seeds seeds: every run passed (${took} s)"
else
    echo "soak: $((per * seeds)) events across $seeds seeds: $failed run(s) FAILED (${took} s)"
    exit 1
fi
