// The facial's treatments (eyebrow cutter, pimple remover, wrinkle cleaner, steamer, cucumbers)
// and the order in which the three touch phases run the scene's sections.
#include <span>

#include "engine/sprite.h"
#include "game/facial/wedding_makeover.h"
#include "game/kit/kit.h"

namespace {

using W = wedding_makeover;

using kit::member;
constexpr ve::Vec2 kGone{20000, 20000};
constexpr kit::AtHome kInSight = kit::AtHome::Shown;

// A treatment tool is a held tool picked from the panel: its cursor follows the finger with its
// hit dot at a fixed offset, so the tool's tip, not the finger, does the work; put back, the
// cursor waits in sight outside the window. What is the facial's own: what the dot does on each
// move, and that only the cutter's dot goes with the cursor (the others stay, invisible, where
// they were last used).
struct Treatment {
    int W::*on;
    W::Button button;
    kit::HeldToolRow<W> tool;
    void (W::*work)();  // null: nothing changes on the face
    bool dotGoesHome;
};

const Treatment kTreatments[] = {
    {&W::cutterOn, W::Cutter, {member<&W::cutterCursor>, member<&W::cutterHitDot>, {-145, 12}, kGone, kInSight},
     &W::cutHairs, true},
    {&W::pimpleOn, W::Pimple,
     {member<&W::pimpleCursor>, member<&W::pimpleHitDot>, {-100, 12}, {10000, 100000}, kInSight}, &W::removePimple,
     false},
    {&W::wrinkleOn, W::Wrinkle,
     {member<&W::wrinkleCursor>, member<&W::wrinkleHitDot>, {-170, 12}, {200000, 200000}, kInSight}, &W::check_opacity,
     false},
    {&W::steamOn, W::Steam, {member<&W::steamCursor>, nullptr, {}, {200000, 200000}, kInSight}, nullptr, false},
};

// The cutter's picture from its first cut on.
constexpr const char* kCuttingPicture = "eyebrow_cutter_ani2.png";
// The cucumber dish shows full while the slices are in the bowl, empty while they are on the eyes.
constexpr const char* kFullDish = "cucumber2_dish.png";
constexpr const char* kEmptyDish = "dish.png";
constexpr ve::Vec2 kCucumberLeftSpot{255, 515}, kCucumberRightSpot{492, 515};

// A wrinkle under the cleaner fades by its step; a faint one (10 or less) goes at once.
void fade(ve::Sprite* wrinkle, int step) { kit::stepOpacity(wrinkle, kit::fadeOut(step, 10)); }

// The first sprite of `row` (in creation order) that the dot touches, or null.
ve::Sprite* firstUnder(const ve::Sprite* dot, std::span<ve::Sprite* const> row) {
    for (ve::Sprite* s : row)
        if (kit::overlaps(dot, s)) return s;
    return nullptr;
}

}  // namespace

kit::HeldTool wedding_makeover::treatment(int i) {
    return kTreatments[i].tool.in(*this, toolButtons[kTreatments[i].button]);
}

kit::ToolShelf wedding_makeover::panel() const { return {toolPanel, toolButtons}; }

// A move with tool I in hand: its button hides and every button is off, the cursor and the dot
// follow the finger, and the dot does its work.
template <int I>
void wedding_makeover::toolMoved(ve::Vec2 p) {
    const Treatment& t = kTreatments[I];
    panel().hold(treatment(I), p);
    if (t.work) (this->*t.work)();
}

// Putting tool I back: the buttons are on again and the cursor (with the cutter's dot) leaves
// the window.
template <int I>
void wedding_makeover::toolEnded(ve::Vec2) {
    const Treatment& t = kTreatments[I];
    panel().putBack(treatment(I), t.tool.homeIn(*this));
    if (t.dotGoesHome) t.tool.dot(*this)->setPosition(at(kGone.x, kGone.y));
    this->*t.on = 0;
}

namespace {
// The order in which a move or an end looks for the tool in hand: the first raised flag wins.
const kit::DragTool<W> kToolOrder[] = {
    {"eyebrow cutter", &W::cutterOn, nullptr, &W::toolMoved<0>, &W::toolEnded<0>},
    {"pimple remover", &W::pimpleOn, nullptr, &W::toolMoved<1>, &W::toolEnded<1>},
    {"wrinkle cleaner", &W::wrinkleOn, nullptr, &W::toolMoved<2>, &W::toolEnded<2>},
    {"steamer", &W::steamOn, nullptr, &W::toolMoved<3>, &W::toolEnded<3>},
};
}  // namespace

// --- the tool buttons --------------------------------------------------------------------------

void wedding_makeover::pickTool(int wedding_makeover::*flag) {
    cucumberLeft->setPosition(at(kGone.x, kGone.y));
    cucumberRight->setPosition(at(kGone.x, kGone.y));
    // The green cream keeps whatever state it had.
    setMaskButtonsEnabled({Blue, Red, Foundation}, false);
    freshDishImages(kFullDish);
    this->*flag = 1;
    picking_.pick();
}

void wedding_makeover::method_eyebrowcutter(ve::Ref*) { pickTool(&W::cutterOn); }
void wedding_makeover::method_pimpleremover(ve::Ref*) { pickTool(&W::pimpleOn); }
void wedding_makeover::method_wrinklecleaner(ve::Ref*) { pickTool(&W::wrinkleOn); }
void wedding_makeover::method_steam(ve::Ref*) { pickTool(&W::steamOn); }

void wedding_makeover::method_cucumber(ve::Ref*) {
    cucumbersOn = 1;
    cucumberLeft->setPosition(at(kCucumberLeftSpot.x, kCucumberLeftSpot.y));
    cucumberRight->setPosition(at(kCucumberRightSpot.x, kCucumberRightSpot.y));
    freshDishImages(kEmptyDish);
}

void wedding_makeover::freshDishImages(const char* picture) {
    toolButtons[Cucumber]->setNormalImage(ve::Sprite::create(picture));
    toolButtons[Cucumber]->setSelectedImage(ve::Sprite::create(picture));
}

void wedding_makeover::setMaskButtonsEnabled(std::initializer_list<Button> buttons, bool enabled) {
    for (Button b : buttons) toolButtons[b]->setEnabled(enabled);
}

// --- what the dots do --------------------------------------------------------------------------

// At most one hair a side goes per move: the lowest-numbered one under the dot.
void wedding_makeover::cutHairs() {
    for (std::span<ve::Sprite* const> side : {std::span<ve::Sprite* const>(browHairsLeft),
                                              std::span<ve::Sprite* const>(browHairsRight)}) {
        if (ve::Sprite* hair = firstUnder(cutterHitDot, side)) {
            kit::swapPicture(cutterCursor, kCuttingPicture);
            hair->setPosition(at(kGone.x, kGone.y));
        }
    }
}

void wedding_makeover::removePimple() {
    if (ve::Sprite* pimple = firstUnder(pimpleHitDot, pimples)) pimple->setPosition(at(kGone.x, kGone.y));
}

// The left wrinkle fades faster than the right: 50 contacts against 124 from full.
void wedding_makeover::check_opacity() {
    if (kit::overlaps(wrinkleHitDot, wrinkleLeft)) fade(wrinkleLeft, 5);
    if (kit::overlaps(wrinkleHitDot, wrinkleRight)) fade(wrinkleRight, 2);
}

// A tap on a slice takes both off the eyes and fills the dish again.
void wedding_makeover::cucumberCheck() {
    if (cucumbersOn != 1) return;
    if (kit::hit(cucumberLeft, touchPoint) || kit::hit(cucumberRight, touchPoint)) {
        cucumberLeft->setPosition(at(kGone.x, kGone.y));
        cucumberRight->setPosition(at(kGone.x, kGone.y));
        freshDishImages(kFullDish);
        cucumbersOn = 0;
    }
    toolPanel->setEnabled(true);
}

// --- touch phases ------------------------------------------------------------------------------

void wedding_makeover::touchBegan(ve::Vec2 p) {
    picking_.touchBegan();
    maskTouchBegan(p);
}

void wedding_makeover::touchMoved(ve::Vec2 p) {
    if (brushKind != 0) paint(p);
    if (towelKind != 0) wipe(p);
    // A shower held high ends the whole move: no tool and no washing for this event.
    if (showerKind != 0 && !shower(p)) return;
    kit::dispatchTools(*this, kToolOrder, ve::TouchPhase::Moved, p);
    if (showerKind != 0) wash();
}

void wedding_makeover::touchEnded(ve::Vec2 p) {
    maskTouchEnded();
    // The tap that picked a tool keeps it in hand; otherwise the tool in hand goes back, and
    // with none in hand a tap may take the cucumbers off.
    if (kit::endTools(*this, kToolOrder, p, picking_) == kit::TouchEnd::NoTool) cucumberCheck();
}
