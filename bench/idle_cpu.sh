#!/bin/sh
# How much of a core the desktop game uses on a screen where nothing moves: each scene runs in
# velvet-parlor under its own Xvfb server, and the game's CPU time (user + system) is measured over
# SECONDS seconds after a settling pause. A still screen should cost almost nothing; the bath keeps
# its parked shower simulating, which is all it may cost.
#
#   bench/idle_cpu.sh BUILD_DIR [SECONDS] [SCENE...]
set -u
build=${1:?usage: idle_cpu.sh BUILD_DIR [SECONDS] [SCENE...]}
secs=${2:-20}
[ $# -ge 2 ] && shift 2 || shift $#
scenes=${*:-HelloWorld BathView}
game=$build/bin/velvet-parlor
if [ ! -x "$game" ] || ! command -v Xvfb >/dev/null 2>&1; then
    echo "idle CPU: skipped (needs $game and Xvfb)"
    exit 0
fi
hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

printf '%-18s %12s\n' "idle scene" "% of a core"
display=$((90 + $$ % 500))
for scene in $scenes; do
    Xvfb ":$display" -screen 0 1024x1280x24 -nolisten tcp >/dev/null 2>&1 &
    xpid=$!
    sleep 1
    DISPLAY=":$display" SDL_AUDIODRIVER=dummy "$game" --scene "$scene" >/dev/null 2>&1 &
    gpid=$!
    sleep 3  # start-up and the first frames, not part of the still screen
    t0=$(cpu_ticks $gpid)
    sleep "$secs"
    t1=$(cpu_ticks $gpid)
    alive=yes
    kill -0 $gpid 2>/dev/null || alive=no
    kill $gpid 2>/dev/null
    wait $gpid 2>/dev/null
    kill $xpid 2>/dev/null
    wait $xpid 2>/dev/null
    if [ $alive = no ]; then
        printf '%-18s %12s\n' "$scene" "exited early"
    else
        awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$secs" -v n="$scene" \
            'BEGIN { printf "%-18s %11.2f%%\n", n, (b - a) / hz / s * 100 }'
    fi
    display=$((display + 1))
done
