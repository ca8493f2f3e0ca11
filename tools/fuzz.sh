#!/bin/sh
# Runs each libFuzzer target of the fuzz build for SECONDS on its seed corpus (fuzz/corpus/NAME),
# all at once. New inputs go to a working corpus under the build folder, so the seeds in the
# tree stay as they are. Prints each target's runs; exits 1 if a target found a crash (the
# input is kept as OUT/NAME/crash-*).
#
#   tools/fuzz.sh FUZZ_BIN_DIR OUT [SECONDS]
set -eu
mkdir -p "$2"
bin=$(cd "$1" && pwd)
out=$(cd "$2" && pwd)
seconds=${3:-60}
src=$(cd "$(dirname "$0")/.." && pwd)/fuzz/corpus
# The picture decoder is a Debian library; its known harmless reports are listed there. Every
# other report stops the run as a crash.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$(dirname "$src")/ubsan.supp"
mkdir -p "$out"
pids=""
for name in script picture manifest font; do
    mkdir -p "$out/$name/corpus"
    rm -f "$out/$name/rc"
    ( cd "$out/$name" || exit 1
      rc=0
      "$bin/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
          -print_final_stats=1 corpus "$src/$name" >log.txt 2>&1 || rc=$?
      echo "$rc" >rc ) &
    pids="$pids $!"
done
for pid in $pids; do wait "$pid" || true; done
status=0
for name in script picture manifest font; do
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$name/log.txt" | grep -o '[0-9]*$' || echo "?")
    if [ "$(cat "$out/$name/rc" 2>/dev/null)" = 0 ]; then
        echo "fuzz: ${name}_fuzz: $runs runs in $seconds s, no crash"
    else
        echo "fuzz: ${name}_fuzz FAILED after $runs runs: see $out/$name/log.txt and its crash-* input"
        tail -n 30 "$out/$name/log.txt"
        status=1
    fi
done
exit $status
