// The headless platform: a virtual clock that steps whole frames of the director's animation
// interval, and input injected in view coordinates through the same queue a device uses.
// Fully deterministic: the same calls give the same frames.
#pragma once
#include <utility>
#include <vector>

#include "engine/base.h"
#include "engine/touch.h"

namespace ve::headless {

// One frame of the animation interval.
void frame();
// Advances whole frames: `seconds` rounded to the nearest frame count.
void advance(double seconds);
void frames(int n);

// Touch phases in view coordinates (surface pixels, y down); several touches per set.
void touches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& idAndView);
// The same, for one touch given in design units (origin bottom left, y up).
void touchAt(TouchPhase phase, Vec2 design, int id = 0);
// down, one frame, up, one frame.
void tap(Vec2 design, int id = 0);
// down at a, `steps` moves evenly to b, up at b; one frame after each phase.
void drag(Vec2 a, Vec2 b, int steps = 10, int id = 0);
void backKey();

// Back to a fresh process: no scene, no handlers, empty log, default audio, no requests.
// Tests call it between cases. The session is recorded from then on (recordSession).
void resetEngine();

// Keeps the session's log lines and requests for the state dump: the headless runner and
// tests do, a device never does.
void recordSession();

}  // namespace ve::headless
