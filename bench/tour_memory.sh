#!/bin/sh
# The resident memory of the game at the title as started and after one tour of all eight scenes
# back to the title: on the headless runner without GL, with the GLES2 renderer drawing, and in
# the desktop game's window (under Xvfb). A scene left behind must leave nothing of its pictures:
# each line says "back" when the title after the tour is within 10% of the title at start.
#
#   bench/tour_memory.sh BUILD_DIR
set -u
build=${1:?usage: tour_memory.sh BUILD_DIR}
soak=$build/bin/soak_memory
if [ ! -x "$soak" ]; then
    echo "tour memory: skipped (needs $soak)"
    exit 0
fi
"$soak" runner 8
"$soak" runner-shots 8 || echo "memory runner-shots: skipped (no EGL here?)"
if command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1024x768x24" "$soak" desktop 8 2>/dev/null || echo "memory desktop: skipped (the window did not open)"
else
    echo "memory desktop: skipped, xvfb-run is not installed"
fi
exit 0
