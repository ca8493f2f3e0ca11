// What the game tells its page (web/index.html) and what the page asks of the game. The page
// keeps the game's log lines and the running scene where scripts and tests can read them
// (window.velvet), shows a failure instead of the canvas, and hides its loading bar once the
// first frame is drawn.
#pragma once
#include <string>
#include <vector>

namespace velvet::web {

// Every line of the game's log, in order.
void pageLog(const std::string& line);
// The address asks for the session to be recorded for the state dump (`?record`).
bool pageAsksToRecord();
// A line about the page itself (not part of the game's log): context lost, restored, ...
void pageNote(const std::string& line);
// The first frame has been drawn.
void pageReady();
// The running scene's layer class changed.
void pageScene(const std::string& name);
// The running scene waits for these pictures (the page shows its loading bar over the last
// frame and downloads them first); an empty list: it waits no more.
void pageWaiting(const std::vector<std::string>& pictures);
// The chosen girl changed (the page downloads her pictures first).
void pageGirl(int girl);
// The game cannot run here; the page says why.
void pageFailed(const std::string& why);
// The settings given in the page's address (?analytics-endpoint=...&tracking-id=...&ad-unit=...);
// nothing is configured when they are absent. A value that cannot be a setting (a control
// character in it; an endpoint that is not an absolute http or https address) is refused with
// a log line saying why, and the others still apply. Other query words are the page's own.
void applyPageSettings();

}  // namespace velvet::web
