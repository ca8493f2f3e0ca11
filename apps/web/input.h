// The browser's input as the phone's: touches on the canvas are fingers (each keeps its own id),
// the left mouse button is finger 0 (followed outside the canvas while held, and kept on its
// edge, as a finger stays on the screen), Escape and Backspace are the back key (the browser's
// own use of them, leaving the page, is suppressed). Points are canvas pixels, y down.
#pragma once

namespace velvet::web {

// Listens on the canvas (a CSS selector) and the window.
void installInput(const char* canvasSelector);
// Ends a held mouse finger where it was last seen (the page is being hidden).
void releaseFinger();
// While held (the game waits for pictures), fingers put down do not reach the game, not even
// when they are lifted after the hold ends; the mouse finger is released.
void holdInput(bool hold);

}  // namespace velvet::web
