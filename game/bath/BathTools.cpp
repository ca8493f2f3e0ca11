// What the bath's touches do: the tap, the six tools picked from the shelf, moved and put back,
// and the timed pours of the shampoo and the cream.
#include "engine/action.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "game/bath/BathView.h"

namespace {
// Where the held tools are picked up, and where the shower head and its spray sit relative to
// the finger (the head hangs above it, the spray comes out just below).
constexpr ve::Vec2 kBowlPetalsPick{447, 924};
constexpr ve::Vec2 kShampooPick{242, 950};
constexpr ve::Vec2 kCreamPick{70, 300};
constexpr ve::Vec2 kShowerHeadOffset{-54, 212};
constexpr ve::Vec2 kSprayOffset{-6, -30};
constexpr ve::Vec2 kShampooSnap{321, 804};
constexpr ve::Vec2 kCreamSnap{358, 228};
constexpr float kTilt = 45, kTiltTime = 0.2f;
constexpr float kApplyDelay = 0.3f;

// Opacity steps of the bubble cycle: the brush raises the bubbles by 2 and fills them from 240;
// the towel and the shower take 3 away and clear them at 15 or less.
constexpr kit::OpacityStep kBrushRaise = kit::fadeIn(2, 240);
constexpr kit::OpacityStep kWipe = kit::fadeOut(3, 15);
constexpr uint8_t kDropsAfterShower = 244;

// One wipe of the towel or the shower. True when it cleared the sprite (it was faint already).
bool wipe(ve::Sprite* s) {
    const bool faint = s->getOpacity() <= kWipe.snapFrom;
    kit::stepOpacity(s, kWipe);
    return faint;
}

void take(bool& held, ve::Sprite* tool, ve::Sprite* button, ve::Vec2 at) {
    kit::HeldTool{tool, button}.take(at);
    held = true;
}
void putBack(bool& held, ve::Sprite* tool, ve::Sprite* button, ve::Vec2 home) {
    kit::HeldTool{tool, button}.putBack(home);
    held = false;
}

// A pour effect: from its first frame, `frameCount` frames of `pattern`, `delay` s each.
void playPour(ve::Sprite* effect, const char* pattern, int frameCount, float delay) {
    kit::swapPicture(effect, kit::numbered(pattern, 1));
    effect->setVisible(true);
    effect->runAction(kit::numberedFrames(pattern, 1, frameCount, delay));
}
}  // namespace

// --- the tap -------------------------------------------------------------------------------------

void BathView::turnTap(ve::Vec2) {
    if (tapOn == 0) {
        // Four frames that end on the open handle.
        tapHandle->runAction(kit::frames({"bath_blue1_tap_ipad.png", "bath_blue2_tap_ipad.png",
                                          "bath_blue1_tap_ipad.png", "bath_blue2_tap_ipad.png"},
                                         0.1f));
        tapWater->setVisible(true);
        tapWater->runAction(ve::Endless::create(kit::numberedFrames("tap_water_ani%d_ipad.png", 1, 6, 0.1f)));
        if (!tubFilled) {
            tubWater->runAction(kit::frames({"water1_intub_ipad.png", "water2_intub_ipad.png",
                                             "water3_intub_ipad.png", "water4_intub_ipad.png"},
                                            3.0f));
            scheduleOnce(&BathView::waterwawanim, 4.0f);
        }
        tubFilled = true;
        tapOn = 1;
    } else {
        // The tub keeps its water.
        tapWater->setVisible(false);
        tapWater->stopAllActions();
        tapHandle->runAction(kit::frames({"bath_blue2_tap_ipad.png", "bath_blue1_tap_ipad.png",
                                          "bath_blue2_tap_ipad.png", "bath_blue1_tap_ipad.png"},
                                         0.1f));
        tapOn = 0;
    }
}

// --- picking a tool up ---------------------------------------------------------------------------

void BathView::pickBowl(ve::Vec2) {
    // The petals come out of the bowl: the tub shows none until the bowl is let go.
    take(bowlHeld, bowlPetals, bowlButton, at(kBowlPetalsPick.x, kBowlPetalsPick.y));
    bowlBack->setVisible(true);
    bowlFront->setVisible(true);
    tubPetals->setVisible(false);
}

void BathView::pickShampoo(ve::Vec2) {
    take(shampooHeld, shampooBottle, shampooButton, at(kShampooPick.x, kShampooPick.y));
}

void BathView::pickCream(ve::Vec2) {
    // Fresh cream: the foam poured before goes.
    take(creamHeld, creamBottle, creamButton, at(kCreamPick.x, kCreamPick.y));
    tubBubbles->setVisible(false);
}

void BathView::pickBrush(ve::Vec2) {
    take(brushHeld, brush, brushButton, brushButton->getPosition());
    shampooFoam->setVisible(false);
}

void BathView::pickTowel(ve::Vec2) { take(towelHeld, towel, towelButton, towelButton->getPosition()); }

void BathView::pickShower(ve::Vec2 p) { take(showerHeld, showerHead, showerButton, p + kShowerHeadOffset); }

// --- a tool in hand ------------------------------------------------------------------------------

void BathView::moveBowl(ve::Vec2 p) {
    bowlPetals->setPosition(p);  // the bowl itself stays on the shelf
}

void BathView::moveShampoo(ve::Vec2 p) {
    if (pourOver(shampooBottle, headArea, kShampooSnap, &BathView::shampooAnimation, p)) shampooHeld = false;
}

void BathView::moveCream(ve::Vec2 p) {
    if (pourOver(creamBottle, tubArea, kCreamSnap, &BathView::creamAnimation, p)) creamHeld = false;
}

bool BathView::pourOver(ve::Sprite* bottle, const ve::Node* zone, ve::Vec2 snap, void (BathView::*then)(float),
                        ve::Vec2 p) {
    // Judged where the bottle stands before this move, so the snap comes one move late.
    if (!kit::overlaps(bottle, zone)) {
        bottle->setPosition(p);
        return false;
    }
    bottle->setPosition(at(snap.x, snap.y));
    bottle->runAction(ve::RotateTo::create(kTiltTime, kTilt));
    // The pour plays out by itself; the settings menu still takes its touches meanwhile.
    setTouchInput(false);
    scheduleOnce(then, kApplyDelay);
    return true;
}

void BathView::moveBrush(ve::Vec2 p) {
    brush->setPosition(p);
    if (shampooApplied) kit::stepOverlapped(hairBubbles, brush, kBrushRaise);
}

void BathView::moveTowel(ve::Vec2 p) {
    towel->setPosition(p);
    for (int i = 0; i < kBubbles; ++i) {
        if (!kit::overlaps(towel, hairBubbles[i])) continue;
        if (wipe(hairBubbles[i])) shampooApplied = false;
        // A drop dries with its bubble, wherever the towel is on the drop itself.
        wipe(waterDrops[i]);
    }
}

void BathView::moveShower(ve::Vec2 p) {
    if (p.y < kShowerMinY) return;
    for (ve::Sprite* b : hairBubbles)
        if (wipe(b)) shampooApplied = false;
    showerHead->setPosition(p + kShowerHeadOffset);
    showerSpray->setPosition(p + kSprayOffset);
}

// --- letting go ----------------------------------------------------------------------------------

void BathView::releaseBowl(ve::Vec2) {
    // The petals land in the tub wherever the bowl was let go.
    for (ve::Sprite* s : {bowlBack, bowlFront, bowlPetals}) s->setVisible(false);
    bowlButton->setVisible(true);
    tubPetals->setVisible(true);
    bowlHeld = false;
}

void BathView::releaseShampoo(ve::Vec2) {
    putBack(shampooHeld, shampooBottle, shampooButton, at(kBottleHome.x, kBottleHome.y));
}

void BathView::releaseCream(ve::Vec2) {
    // Let go short of the tub: no foam, even where there was some before.
    putBack(creamHeld, creamBottle, creamButton, creamButton->getPosition());
}

void BathView::releaseBrush(ve::Vec2) { putBack(brushHeld, brush, brushButton, brushButton->getPosition()); }

void BathView::releaseTowel(ve::Vec2) { putBack(towelHeld, towel, towelButton, towelButton->getPosition()); }

void BathView::releaseShower(ve::Vec2) {
    putBack(showerHeld, showerHead, showerButton, showerButton->getPosition());
    showerSpray->setPosition(at(kSprayParked.x, kSprayParked.y));
    for (ve::Sprite* d : waterDrops) d->setOpacity(kDropsAfterShower);
}

// --- timed callbacks -----------------------------------------------------------------------------

void BathView::waterwawanim(float) {
    // The fill started 4 s earlier keeps running; both drive the water until the fill ends.
    tubWater->runAction(ve::Endless::create(kit::numberedFrames("water_wave_ipad (%d).png", 1, 11, 0.8f)));
}

void BathView::shampooAnimation(float) {
    shampooBottle->stopAllActions();
    playPour(shampooFoam, "shampoo_ani%d_ipad.png", 10, 0.5f);
    scheduleOnce(&BathView::stopShampooAnimation, 5.0f);
}

void BathView::stopShampooAnimation(float) {
    // The foam stays on its last frame until the brush is picked up.
    shampooApplied = true;
    standBottle(shampooBottle, shampooButton, at(kBottleHome.x, kBottleHome.y));
}

void BathView::creamAnimation(float) {
    creamBottle->stopAllActions();
    playPour(creamPour, "bath_cream_ani%d_ipad.png", 10, 0.1f);
    scheduleOnce(&BathView::stopCreamAnimation, 2.0f);
}

void BathView::stopCreamAnimation(float) {
    tubBubbles->setVisible(true);
    creamPour->setVisible(false);
    standBottle(creamBottle, creamButton, creamButton->getPosition());
}

void BathView::standBottle(ve::Sprite* bottle, ve::Sprite* button, ve::Vec2 home) {
    setTouchInput(true);
    bottle->stopAllActions();
    bottle->setRotation(0);
    kit::HeldTool{bottle, button}.putBack(home);
}
