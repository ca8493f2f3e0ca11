// Xlib ends a process on any X error unless told otherwise. The game's window keeps an error
// about a window that no longer exists (which SDL can cause as the window closes at quit) from
// ending the game: it is logged and the game goes on.
#ifdef VELVET_HAVE_X11
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "desktop/proc.h"
#include "engine/log.h"
#include "platform/desktop/window.h"

// Last: Xlib's macros (None, Status, ...) clash with names in the headers above.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

// A message to a window that no longer exists: the server answers with a BadWindow error.
void sendToAGoneWindow(Display* d) {
    Window gone = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(d, gone);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = gone;
    ev.xclient.format = 32;
    XSendEvent(d, gone, False, NoEventMask, &ev);
}

// In a process of its own (the GL driver's allocations are not this test's to account for):
// opens the game's window, makes its X connection send a message to a window that is gone and
// waits for the answer. Exits 0 when the error was logged and the process went on, 2 when it
// went on without a word, 3 when no window could be opened; Xlib's own handler exits 1.
[[noreturn]] void sendToAClosedWindow(const std::string& displayName) {
    setenv("DISPLAY", displayName.c_str(), 1);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) _exit(3);
    static bool logged = false;
    ve::setLogSink([](const ve::LogEntry& e) { logged |= e.text.find("X error ignored: BadWindow") != std::string::npos; });
    std::string why;
    auto win = ve::desktop::DesktopWindow::open(ve::desktop::WindowOptions{}, &why);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!win || !SDL_GetWindowWMInfo(win->sdlWindow(), &info) || info.subsystem != SDL_SYSWM_X11) _exit(3);
    Display* d = info.info.x11.display;
    sendToAGoneWindow(d);
    XSync(d, False);  // the error arrives here
    _exit(logged ? 0 : 2);
}

// The game's own start: the rule is in place before SDL's video starts, so SDL hands it back
// when it shuts down. An error that arrives after SDL_Quit (as one from SDL's own connection can
// while SDL_Quit closes it) is still logged. Exit codes as above.
[[noreturn]] void sendToAClosedWindowAfterQuit(const std::string& displayName) {
    setenv("DISPLAY", displayName.c_str(), 1);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    static bool logged = false;
    ve::setLogSink([](const ve::LogEntry& e) { logged |= e.text.find("X error ignored: BadWindow") != std::string::npos; });
    std::string why;
    if (!ve::desktop::startVideo(&why)) _exit(3);
    {
        auto win = ve::desktop::DesktopWindow::open(ve::desktop::WindowOptions{}, &why);
        if (!win) _exit(3);
    }
    SDL_Quit();
    Display* d = XOpenDisplay(displayName.c_str());
    if (!d) _exit(3);
    sendToAGoneWindow(d);
    XSync(d, False);
    _exit(logged ? 0 : 2);
}

int runInChild(void (*body)(const std::string&), const std::string& displayName) {
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) body(displayName);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(DesktopXErrors, AnErrorAfterSdlQuitIsStillLogged) {
    desktoptest::VirtualDisplay display(800, 1100);
    if (!display.available()) GTEST_SKIP() << display.why();
    const int rc = runInChild(sendToAClosedWindowAfterQuit, display.name());
    ASSERT_NE(rc, 3) << "no window could be opened";
    EXPECT_NE(rc, 1) << "the X error ended the process";
    EXPECT_EQ(rc, 0) << "the error was not logged";
}

TEST(DesktopXErrors, ARequestAboutAClosedWindowIsLoggedAndTheGameGoesOn) {
    desktoptest::VirtualDisplay display(800, 1100);
    if (!display.available()) GTEST_SKIP() << display.why();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) sendToAClosedWindow(display.name());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 3) << "no window could be opened";
    EXPECT_NE(WEXITSTATUS(status), 1) << "the X error ended the process";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the error was not logged";
}

}  // namespace
#endif
