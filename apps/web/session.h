// The page's session as a velvet-play script (`?record`): the same grammar and writer as the
// desktop game's recorder (apps/velvet-play/script.h), starting with the canvas's surface size,
// so `velvet-play` replays the download to the same scene, fields and globals. While recording,
// the game advances exactly one 1/60 s frame per display refresh and takes at most one touch
// phase per frame (consecutive moves are merged), as the runner does line by line; one finger
// is followed and others are left out, since a script has one. Without `?record` input goes to
// the game at once and nothing is kept.
#pragma once
#include <string>

#include "engine/touch.h"

namespace velvet::web {

// The page asks to record: input waits for the session from now on.
void wantSession();
// Starts recording after the first frame (the one the runner's start-up draws).
void startSession(int surfaceWidth, int surfaceHeight);
bool sessionRecording();

// Input from the page, in canvas pixels.
void sessionTouches(ve::TouchPhase phase, int n, const int* ids, const float* xs, const float* ys);
void sessionBack();
// Around every drawn frame: the queued input for it, then the frame counted.
void sessionBeforeFrame();
void sessionFrameDone();
// The page went to the background or came back; the canvas got another size.
void sessionLifecycle(bool background);
void sessionSurface(int width, int height);

// The script so far, ending at the frame drawn last.
std::string sessionScript();

}  // namespace velvet::web
