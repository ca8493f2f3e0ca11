#!/bin/sh
# `make run`: starts the desktop game when it was built and a display is there; otherwise plays
# the demo script headless and lists the screenshots it wrote.
#   tools/run-game.sh BUILD_DIR
set -u
build="${1:-build/release}"
[ $# -gt 0 ] && shift
game=""
for g in "$build/bin/velvet-parlor" "$build/apps/velvet-parlor/velvet-parlor"; do
    [ -x "$g" ] && game="$g" && break
done
runner=""
for r in "$build/bin/velvet-play" "$build/apps/velvet-play/velvet-play"; do
    [ -x "$r" ] && runner="$r" && break
done

# A display is there when Wayland says so, or when the X server named by DISPLAY answers.
display_ok() {
    [ -n "${WAYLAND_DISPLAY:-}" ] && return 0
    [ -n "${DISPLAY:-}" ] || return 1
    command -v xdotool >/dev/null 2>&1 || return 0
    xdotool getdisplaygeometry >/dev/null 2>&1
}

if [ -n "$game" ] && display_ok; then
    echo "run: starting $game"
    "$game" "$@"
    rc=$?
    # 1 is the game's "could not open a window or start its renderer"; anything else (a normal
    # quit, Ctrl-C) is the player's doing.
    [ "$rc" != 1 ] && exit "$rc"
    echo "run: the game could not start in a window; playing the demo headless instead"
elif [ -z "$game" ]; then
    echo "run: the desktop game is not part of this build; playing the demo headless"
else
    echo "run: no display${DISPLAY:+ ($DISPLAY does not answer)}; playing the demo headless"
fi

if [ -z "$runner" ]; then
    echo "run: velvet-play was not built in $build" >&2
    exit 1
fi
out="out/demo"
rm -rf "$out"
mkdir -p "$out"
"$runner" --shots "$out" --dump "$out/final.json" apps/velvet-play/scripts/demo.play 2>"$out/run.log"
rc=$?
grep -v '^velvet-play: wrote ' "$out/run.log" >&2
if [ "$rc" != 0 ]; then
    echo "run: the demo failed (exit $rc); see $out/run.log" >&2
    exit "$rc"
fi
shots=$(find "$out" -name '*.png' | sort)
if [ -z "$shots" ]; then
    echo "run: the demo ran, but no screenshots could be taken (see the message above); its state is in $out/final.json"
    exit 0
fi
echo "run: the demo wrote these screenshots:"
for s in $shots; do echo "  $s"; done
echo "run: and its final state: $out/final.json"
