// What a host calls to run the game, whatever the host is: the JNI entries of the Android build,
// the desktop window and the headless runner all go through these, so every target starts and
// is driven the same way. All run on the rendering thread except scaleMyView.
#pragma once
#include <string>

namespace velvet {

// The library was loaded (before any surface).
void libraryLoaded();
// A GL surface of w x h pixels is ready. The first call creates the application object and
// launches the game; later calls (the context was re-created) reload graphics state only and
// take over the new surface size. A size with no drawable area (0 or negative) is logged and
// the previous frame size is kept (768 x 1024 before the first surface).
void surfaceReady(int width, int height);
bool hasLaunched();
// How many application objects this process has created (1 after launch, whatever follows).
int applicationObjectsCreated();
// The host's ScaleMyView: parses the text like atoi and logs "%d scale". Null is read as "".
// Safe on any thread (it only logs).
void scaleMyView(const char* text);
// atoi's reading of a decimal integer (leading white space, one optional sign, digits up to the
// first non-digit, none gives 0). Where atoi's result is undefined, digits beyond the int range,
// it saturates at INT_MAX or INT_MIN instead. Null reads as "".
int parseAtoi(const char* text);

// One frame of dt seconds (the director's animation interval when dt <= 0). A frame that
// equals the one drawn last is not drawn; true when it was drawn, so a host swaps buffers only
// then and otherwise waits for the next input or frame time. `evenIfUnchanged` draws it anyway,
// for hosts whose surface swaps after every frame.
bool renderFrame(double dt = 0, bool evenIfUnchanged = false);
// Hosts that draw only on request split the frame: advanceFrame runs it (input, time, scene)
// and says whether its picture differs from the one drawn last; drawPreparedFrame then draws
// it (even when unchanged: the host asked for a picture). framePrepared: a frame was advanced
// and not drawn yet.
bool advanceFrame(double dt = 0);
bool drawPreparedFrame();
bool framePrepared();
// Touches in view coordinates (surface pixels, y down).
void touchesBegin(int n, const int* ids, const float* xs, const float* ys);
void touchesMove(int n, const int* ids, const float* xs, const float* ys);
void touchesEnd(int n, const int* ids, const float* xs, const float* ys);
void touchesCancel(int n, const int* ids, const float* xs, const float* ys);
void backKey();
void pause();   // the app goes to the background
void resume();  // the app comes back
// Settings by flag name ("analytics-endpoint", "tracking-id", "ad-unit"); false if unknown.
bool setSetting(const std::string& name, const std::string& value);

// Called by surfaceReady's later calls: rebuild every GPU object. Installed by the renderer.
void setGraphicsReloader(void (*reload)());

// Takes the game down: drops the application object and its scene, the pictures, and returns the
// engine and the globals to process start. Every host calls it before it lets go of its renderer
// and window (the pictures are released while the GL context still exists); tests call it
// between runs.
void shutdown();

}  // namespace velvet
