// The washing station: pour shampoo, brush it into foam, rinse under the shower, dry with the
// towel. The scene does not enforce the order; it only answers what the player drags.
#include "engine/action.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "game/kit/kit.h"
#include "game/salon/new_hair_sallon.h"

namespace {
constexpr ve::Vec2 kBottleHome{370, 150}, kBottleOverHead{330, 910};
constexpr ve::Vec2 kBrushHome{547, 85};
constexpr ve::Vec2 kShowerHome{468, 1280}, kShowerMarkerHome{602, 945};
constexpr ve::Vec2 kTowelHome{239, 316};
constexpr ve::Vec2 kOverlayPour{434, 840};
constexpr ve::Vec2 kParticlesParked{384, 51200};
// The shower head hangs above the finger, the water leaves just left of it.
constexpr ve::Vec2 kShowerHeadOffset{-130, 460}, kWaterOffset{-100, 10};
// The towel is held by its top right corner, up and to the right of the finger.
constexpr ve::Vec2 kTowelOffset{100, 300};
// Where a released shower leaves the hair wet.
constexpr ve::Vec2 kSplashesOnHair[4] = {{222, 723}, {198, 476}, {547, 759}, {571, 508}};
constexpr int kFoamStep = 2;
constexpr float kPourTilt = 75, kPourTiltTime = 0.1f, kPourFrameTime = 0.1f;
}  // namespace

// ---- shampoo bottle -----------------------------------------------------------------------------


void new_hair_sallon::bottleBegan(ve::Vec2) {
    hideShortTips();
    shampooHeld = 1;
    for (int& level : foamLevel) level = 0;
    if (!(kit::overlaps(shampooBottle, pourTarget) && shampooPour == 1)) return;
    headOverlay->setOpacity(255);
    putSprite(headOverlay, kOverlayPour.x, kOverlayPour.y);
    shampooBottle->runAction(ve::RotateTo::create(kPourTiltTime, kPourTilt));
    closeEyes();
    // The pour plays out by itself: the scene takes no touch until it has finished.
    setTouchInput(false);
    headOverlay->runAction(ve::Sequence::create({kit::numberedFrames("shampoo_ani%d_ipad.png", 1, 10, kPourFrameTime),
                                                 ve::Call::create([this] { stop_anim(); })}));
}

void new_hair_sallon::bottleMoved(ve::Vec2 p) {
    hideShortTips();
    shelf().setItemsEnabled(false);
    shampooBottle->setPosition(p);
    if (kit::overlaps(shampooBottle, pourTarget)) {
        shampooPour = 1;
        putSprite(shampooBottle, kBottleOverHead.x, kBottleOverHead.y);
    }
}

void new_hair_sallon::stop_anim() {
    setTouchInput(true);
    if (shampooPour != 1) return;
    shampooBottle->setRotation(0);
    shampooPour = 2;
    shampooBottle->stopAllActions();
    putSprite(shampooBottle, kBottleHome.x, kBottleHome.y);
    // The shelf itself stays hidden until the station is closed.
    shelfItems[1]->setVisible(true);
    shelfItems[1]->setEnabled(true);
    toolShelf->setEnabled(true);
    shampooHeld = 0;
    showOpenEyes();
}

// ---- brush --------------------------------------------------------------------------------------


void new_hair_sallon::brushBegan(ve::Vec2) {
    hideShortTips();
    brushHeld = 1;
    // The foam hides under the brush until it is brushed again; its level is kept.
    for (ve::Sprite* foam : {foamTop, foamRight, foamLeft}) foam->setOpacity(0);
}

void new_hair_sallon::brushMoved(ve::Vec2 p) {
    headOverlay->setOpacity(0);
    closeEyes();
    brushSprite->setPosition(p);
    if (shampooPour != 2) return;
    ve::Sprite* const foams[3] = {foamTop, foamRight, foamLeft};
    // A tip cut short has no hair for its side's foam to grow on.
    const bool skip[3] = {false, lengthStage[2] == 1, lengthStage[6] == 1};
    for (int i = 0; i < 3; ++i) {
        if (skip[i] || !kit::overlaps(foams[i], brushSprite)) continue;
        if (foamLevel[i] > kFoamCap - 1) continue;
        foamLevel[i] += kFoamStep;
        foams[i]->setOpacity(uint8_t(foamLevel[i]));
    }
}

void new_hair_sallon::brushEnded(ve::Vec2) {
    putSprite(brushSprite, kBrushHome.x, kBrushHome.y);
    toolShelf->setEnabled(true);
    brushHeld = 0;
    showOpenEyes();
}

// ---- shower -------------------------------------------------------------------------------------


void new_hair_sallon::showerBegan(ve::Vec2) {
    hideShortTips();
    showerHeld = 1;
}

void new_hair_sallon::showerMoved(ve::Vec2 p) {
    headOverlay->setOpacity(0);
    for (ve::Sprite* s : waterSplash) s->setOpacity(255);
    hideShortTips();
    closeEyes();
    if (p.y >= kShowerMinY) {
        showerMarker->setPosition(p);
        showerSprite->setPosition(p + kShowerHeadOffset);
    }
    airPoint->setPosition(p + kWaterOffset);
    showerParticles->setPosition(showerMarker->getPosition());
    if (shampooPour != 2) return;
    ve::Sprite* const foams[3] = {foamTop, foamRight, foamLeft};
    for (int i = 0; i < 3; ++i) {
        if (!kit::overlaps(foams[i], airPoint)) continue;
        if (foamLevel[i] > 0) {
            foamLevel[i] -= kFoamStep;
            foams[i]->setOpacity(uint8_t(std::max(foamLevel[i], 0)));
        } else {
            foams[i]->setOpacity(0);
        }
    }
    if (foamLevel[0] < 1 && foamLevel[1] < 1 && foamLevel[2] < 1) shampooPour = 0;
}

void new_hair_sallon::showerEnded(ve::Vec2) {
    putSprite(showerSprite, kShowerHome.x, kShowerHome.y);
    putSprite(showerMarker, kShowerMarkerHome.x, kShowerMarkerHome.y);
    putSprite(showerParticles, kParticlesParked.x, kParticlesParked.y);
    // The splashes land on the hair whether or not the water reached it: the hair shows wet.
    for (int i = 0; i < 4; ++i) putSprite(waterSplash[i], kSplashesOnHair[i].x, kSplashesOnHair[i].y);
    showerHeld = 0;
    showOpenEyes();
}

// ---- towel --------------------------------------------------------------------------------------


void new_hair_sallon::towelBegan(ve::Vec2) {
    hideShortTips();
    towelHeld = 1;
    for (ve::Sprite* foam : {foamTop, foamRight, foamLeft}) foam->setOpacity(0);
}

void new_hair_sallon::towelMoved(ve::Vec2 p) {
    headOverlay->setOpacity(0);
    hideShortTips();
    towelSprite->setPosition(p + kTowelOffset);
    closeEyes();
    for (ve::Sprite* s : waterSplash)
        if (kit::overlaps(s, towelSprite)) s->setOpacity(0);
}

void new_hair_sallon::towelEnded(ve::Vec2) {
    putSprite(towelSprite, kTowelHome.x, kTowelHome.y);
    towelHeld = 0;
    showOpenEyes();
}
