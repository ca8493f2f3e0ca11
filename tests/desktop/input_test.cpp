// How window events become the game's input: the left button is touch 0 in drawable pixels,
// Escape and Backspace are back, minimising is background; and how the window fits a screen.
#include <gtest/gtest.h>

#include "platform/desktop/input.h"
#include "platform/desktop/window.h"

using ve::desktop::HostEvent;
using ve::desktop::HostEventKind;
using ve::desktop::InputTranslator;

namespace {

// Coordinates are in window points, as SDL reports them; the translator turns them into pixels.
// SDL_Event is a union, so it is zeroed first and then filled through the member that matches its
// type.
SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// SDL sends further key-down events with repeat set while a key is held.
SDL_Event key(SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}
SDL_Event window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    return e;
}

}  // namespace

// Follows one press from start to end, with stray events before, during and after it that must
// give nothing.
TEST(DesktopInput, LeftButtonIsOneTouchInDrawablePixels) {
    InputTranslator in;
    in.setPixelRatio(2, 2);  // a high-DPI window: 384 x 512 points, 768 x 1024 pixels
    in.setDrawableSize(768, 1024);

    EXPECT_FALSE(in.translate(motion(10, 10))) << "moving without a press is no touch";
    EXPECT_FALSE(in.translate(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10)));
    EXPECT_FALSE(in.translate(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10))) << "a release never pressed";

    auto down = in.translate(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->kind, HostEventKind::TouchBegin);
    EXPECT_FLOAT_EQ(down->x, 200);
    // Points times the ratio: 100 × 2 = 200 and 200 × 2 = 400.
    EXPECT_FLOAT_EQ(down->y, 400);
    EXPECT_TRUE(in.fingerDown());

    auto mv = in.translate(motion(150, 250));
    ASSERT_TRUE(mv);
    EXPECT_EQ(mv->kind, HostEventKind::TouchMove);
    EXPECT_FLOAT_EQ(mv->x, 300);
    EXPECT_FLOAT_EQ(mv->y, 500);

    // The held button dragged out of the window: the finger stays on the screen's edge.
    auto out = in.translate(motion(-40, 900));
    ASSERT_TRUE(out);
    EXPECT_FLOAT_EQ(out->x, 0);
    // 900 points become 1800 pixels, past the last row, so y is held at 1024 - 1 = 1023; x is held
    // at 0 in the same way.
    EXPECT_FLOAT_EQ(out->y, 1023);

    // The left button is still held, so this must not end the touch; the release below still has
    // to find it active.
    EXPECT_FALSE(in.translate(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 150, 250))) << "another button's release";
    auto up = in.translate(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 150, 250));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->kind, HostEventKind::TouchEnd);
    EXPECT_FLOAT_EQ(up->x, 300);
    EXPECT_FALSE(in.fingerDown());
    // The release cleared the pressed state, so motion is ignored again.
    EXPECT_FALSE(in.translate(motion(1, 1)));
}

TEST(DesktopInput, LosingFocusMidDragEndsTheTouchWhereItWas) {
    InputTranslator in;
    // No pixel ratio is set here, and points come out as pixels unchanged.
    in.setDrawableSize(768, 1024);
    EXPECT_FALSE(in.translate(window(SDL_WINDOWEVENT_FOCUS_LOST))) << "no touch, nothing to end";
    in.translate(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    // The result is not needed; the move matters because it updates the last known position.
    in.translate(motion(30, 40));
    auto end = in.translate(window(SDL_WINDOWEVENT_FOCUS_LOST));
    ASSERT_TRUE(end);
    EXPECT_EQ(end->kind, HostEventKind::TouchEnd);
    // A focus event carries no position, so the end uses the last motion, (30, 40), and not the
    // press at (10, 20).
    EXPECT_FLOAT_EQ(end->x, 30);
    EXPECT_FLOAT_EQ(end->y, 40);
    EXPECT_FALSE(in.translate(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40))) << "the late release is not a second end";
}

// An empty want means the key must produce no event at all.
TEST(DesktopInput, Keys) {
    struct Case {
        SDL_Keycode key;
        bool repeat;
        std::optional<HostEventKind> want;
    } cases[] = {
        {SDLK_ESCAPE, false, HostEventKind::Back},
        {SDLK_BACKSPACE, false, HostEventKind::Back},
        {SDLK_AC_BACK, false, HostEventKind::Back},
        {SDLK_ESCAPE, true, std::nullopt},  // holding the key is one press
        {SDLK_F12, false, HostEventKind::Screenshot},
        {SDLK_F5, false, HostEventKind::ReloadGraphics},
        {SDLK_a, false, std::nullopt},
        {SDLK_RETURN, false, std::nullopt},
    };
    for (const auto& c : cases) {
        // A new translator for each case keeps one key's state from affecting the next.
        InputTranslator in;
        auto ev = in.translate(key(c.key, c.repeat));
        // Stops the test on a mismatch, so the *c.want below is read only when it holds a value.
        ASSERT_EQ(ev.has_value(), c.want.has_value()) << SDL_GetKeyName(c.key) << " repeat " << c.repeat;
        if (ev) {
            EXPECT_EQ(ev->kind, *c.want) << SDL_GetKeyName(c.key);
        }
    }
}

// Window systems may report one change through two events, so the translator has to remember
// whether it is in the background and answer only when that changes.
TEST(DesktopInput, MinimiseIsOneBackgroundAndRestoreOneForeground) {
    InputTranslator in;
    EXPECT_FALSE(in.translate(window(SDL_WINDOWEVENT_RESTORED))) << "restoring a window that was never away";
    EXPECT_FALSE(in.translate(window(SDL_WINDOWEVENT_SHOWN)));

    auto bg = in.translate(window(SDL_WINDOWEVENT_MINIMIZED));
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->kind, HostEventKind::Background);
    EXPECT_FALSE(in.translate(window(SDL_WINDOWEVENT_HIDDEN))) << "iconified is reported twice; one background";
    EXPECT_FALSE(in.translate(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5))) << "no touches in the background";

    auto fg = in.translate(window(SDL_WINDOWEVENT_SHOWN));
    ASSERT_TRUE(fg);
    EXPECT_EQ(fg->kind, HostEventKind::Foreground);
    // The SHOWN event already brought the game back, so the second report of the same return is
    // dropped.
    EXPECT_FALSE(in.translate(window(SDL_WINDOWEVENT_RESTORED)));

    // Hidden (unmapped) without a minimise is the background too.
    auto hidden = in.translate(window(SDL_WINDOWEVENT_HIDDEN));
    // Going to the background works again after a return; the state is not used up by the first
    // round trip.
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->kind, HostEventKind::Background);
}

TEST(DesktopInput, CloseAndQuitAndResize) {
    InputTranslator in;
    SDL_Event q{};
    q.type = SDL_QUIT;
    EXPECT_EQ(in.translate(q)->kind, HostEventKind::Quit);
    // Closing the window and quitting the application reach the game as the same kind.
    EXPECT_EQ(in.translate(window(SDL_WINDOWEVENT_CLOSE))->kind, HostEventKind::Quit);
    EXPECT_EQ(in.translate(window(SDL_WINDOWEVENT_SIZE_CHANGED))->kind, HostEventKind::Resize);
}

TEST(DesktopWindowFit, KeepsTheDesignAspectAndNeverGrows) {
    using ve::desktop::fitWindowSize;
    using ve::desktop::PixelSize;
    // The expected size is 768 x 1024 times the smallest of 1, sw/768 and sh/1024. For 1366 x 728
    // the height gives 728/1024, about 0.711, so the width is 768 × 0.711 = 546. For 600 x 2000
    // the width gives 0.78125 and a height of 800. On a 1 x 1 screen the width would be 0.75, yet
    // neither side may fall below 1.
    struct Case {
        int sw, sh;
        PixelSize want;
    } cases[] = {
        {2560, 1440, {768, 1024}},  // fits: the design size itself
        {768, 1024, {768, 1024}},
        {1920, 1040, {768, 1024}},  // a 1080p screen with a panel: still tall enough
        {1366, 728, {546, 728}},    // a short laptop screen: height decides
        {600, 2000, {600, 800}},    // a narrow portrait screen: width decides
        {1000, 1000, {750, 1000}},
        {1, 1, {1, 1}},
        {0, 0, {768, 1024}},        // unknown screen: the design size
    };
    for (const auto& c : cases) {
        PixelSize got = fitWindowSize(c.sw, c.sh);
        EXPECT_EQ(got, c.want) << c.sw << "x" << c.sh << " gave " << got.w << "x" << got.h;
        // A side of 0 means the size is unknown, so it sets no limit to check against.
        if (c.sw > 0) {
            EXPECT_LE(got.w, c.sw);
        }
        if (c.sh > 0) {
            EXPECT_LE(got.h, c.sh);
        }
    }
}
