// The scissors: every snip lowers the length stage of the region under them by one and swaps
// the piece for the shorter picture of its style; a cut of a front region drops two tufts in the
// piece's colour. While selected, the scissors take every touch before anything else.
#include <cmath>

#include "engine/action.h"
#include "engine/sprite.h"
#include "game/kit/kit.h"
#include "game/salon/salon_tables.h"

using salon::kRegionTable;

namespace {
constexpr int kScissorsItem = 4;
constexpr float kSnipFrameTime = 0.1f;
constexpr float kTuftFall = 1050, kTuftFallTime = 1;
constexpr float kSecondTuftAbove = 50;
constexpr int kTuftZ = 50;
// Released over the shelf strip (strictly inside 0..120), the scissors go back to the shelf.
constexpr float kShelfStripTop = 120;
}  // namespace

void new_hair_sallon::scissorsMoved(ve::Vec2 p) {
    hideShortTips();
    shelf().hold(heldTool(scissorsSprite, kScissorsItem), p);
    cutPoint[0] = int(p.x);
    cutPoint[1] = int(p.y);
    // Every move makes every region cuttable again, the ones whose marker a cut parked included.
    placeMarkers(salon::kScissorsSpots);
    setBackMarkerScale(salon::kLargeBackMarkerScale);
}

void new_hair_sallon::scissorsBegan(ve::Vec2) {
    hideShortTips();
    showOpenEyes();
    scissorsSprite->runAction(kit::numberedFrames("scissor%d_ipad.png", 1, 5, kSnipFrameTime));
    haircut();
}

void new_hair_sallon::scissorsEnded(ve::Vec2 p) {
    if (!(p.y > 0 && p.y < kShelfStripTop * scaleY)) return;
    shelf().putBack(heldTool(scissorsSprite, kScissorsItem), {20000, 20000});
    scissorsActive = 0;
    showOpenEyes();
}

void new_hair_sallon::haircut() {
    closeEyes();
    // The right side and the rest are tested independently: one tap can cut one of each.
    for (std::span<const int> group : {std::span<const int>(salon::kCutRight), std::span<const int>(salon::kCutOthers)}) {
        for (int r : group) {
            if (!kit::overlaps(scissorsSprite, regionMarker[r])) continue;
            const ve::Rgb c = regionPiece[r]->getColor();
            cutColour[0] = c.r;
            cutColour[1] = c.g;
            cutColour[2] = c.b;
            if (kit::hit(regionPiece[r], touchPoint)) cutRegion(r);
            break;
        }
    }
}

void new_hair_sallon::cutRegion(int r) {
    const salon::Region& region = kRegionTable[r];
    const int from = lengthStage[r];
    if (from < 2 || from > 3) return;  // already short: nothing left to cut
    if (region.front) hair_particals();
    const int to = from - 1;
    kit::swapPicture(regionPiece[r], hairPicture(r, styleKind[r], to));
    lengthStage[r] = to;
    const salon::CutStep& step = to == 2 ? region.firstCut : region.secondCut;
    if (step.parks) parkMarker(r, step.spot.x, step.spot.y);
    if (to != 1) return;
    if (region.secondCutHides >= 0) {
        regionPiece[region.secondCutHides]->setVisible(false);
        regionPiece[region.secondCutHides + 1]->setVisible(false);
    }
    if (region.roller && styleKind[r] == salon::BigRoll) (this->*region.roller)->setVisible(true);
}

void new_hair_sallon::hair_particals() {
    const ve::Vec2 from{float(cutPoint[0]), float(cutPoint[1])};
    dropTuft(from);
    dropTuft({from.x, from.y + kSecondTuftAbove});
}

void new_hair_sallon::dropTuft(ve::Vec2 from) {
    // A visit cuts each front region at most twice, two tufts a cut; the list never outgrows
    // that, and a tuft beyond it would only be a picture nothing refers to.
    if (fallingHairCount >= kMaxFallingHair) return;
    ve::Sprite* tuft = ve::Sprite::create("cuthair1_ipad.png");
    fallingHair[fallingHairCount++] = tuft;
    tuft->setPosition(from);
    tuft->setColor({uint8_t(cutColour[0]), uint8_t(cutColour[1]), uint8_t(cutColour[2])});
    scaled(tuft);
    addChild(tuft, kTuftZ);
    // Both tufts of a cut fall to the same point below the window.
    tuft->runAction(ve::MoveTo::create(
        kTuftFallTime, {float(cutPoint[0]) * scaleX, (float(cutPoint[1]) - kTuftFall) * scaleY}));
}
