// The facial's four mask kits: a cream lays out its brush, towel and shower head; the brush
// paints the mask on, the shower washes it off and clears the kit's dirt layer, the towel wipes
// the drops, and the close mark puts the kit away. One overlay, one shower dot, one spray and
// the eleven drops serve every kit.
#include "engine/action.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "game/facial/wedding_makeover.h"
#include "game/kit/kit.h"
#include "game/shell/globals.h"

namespace {

using W = wedding_makeover;

// One mask kit, indexed by kind code / 10 - 1.
struct facialKit {
    int kind;
    W::Button button;
    const char* maskPicture;
    ve::Sprite* W::*brush;
    ve::Sprite* W::*towelIcon;
    ve::Sprite* W::*showerHead;
    int towelCursor;      // index into towelCursors
    int dirtLayer;        // the dirtLayers entry the washing clears
    ve::Vec2 dirtGone;    // where that dirt layer goes once the mask is washed off
    const char* washLog;
    float brushTurn;      // rotate-to of the brush when the kit is laid out (0: not turned)
};

const facialKit kFacialKits[W::kKits] = {
    {W::kBlueKind, W::Blue, "blue_mask.png", &W::blueBrush, &W::blueTowelIcon, &W::blueShowerHead, 0, 4,
     {20000, 20000}, "mask1 shower down opacity", -90},
    {W::kFoundationKind, W::Foundation, "pink_mask.png", &W::foundationBrush, &W::foundationTowelIcon,
     &W::foundationShowerHead, 1, 1, {100000, 100000}, "mask2 shower down opacity", 0},
    {W::kRedKind, W::Red, "red_mask.png", &W::redBrush, &W::redTowelIcon, &W::redShowerHead, 2, 3, {20000, 20000},
     "mask3 shower down opacity", 0},
    {W::kGreenKind, W::Green, "green_mask.png", &W::greenBrush, &W::greenTowelIcon, &W::greenShowerHead, 3, 2,
     {20000, 20000}, "mask4 shower down opacity", 90},
};

const facialKit* kitOf(int kind) {
    for (const facialKit& k : kFacialKits)
        if (k.kind == kind) return &k;
    return nullptr;
}

// Where a laid-out kit rests, and where everything goes when it is put away.
constexpr ve::Vec2 kBrushRest{172, 101}, kTowelIconRest{434, 59}, kShowerHeadRest{652, -190},
    kCloseMarkRest{714, 219};
constexpr ve::Vec2 kCloseMarkAway{200000, 200000}, kKitAway{2000000, 2000000};
constexpr ve::Vec2 kGone{20000, 20000};
constexpr ve::Vec2 kSprayAway{384, 50000};
constexpr float kBrushTurnTime = 0.5f;

// Where the shower's pieces sit relative to the finger: the head hangs below it, the spray
// comes out up to its left, and the dot that washes sits at the nozzle's lower left.
constexpr ve::Vec2 kSprayOffset{-120, 120}, kShowerHeadOffset{0, -100}, kShowerDotOffset{-130, -100};

// Opacity steps: painting up by 3 and full from 240, washing down by 3, the drops up by 1 and
// full from 250, wiped down by 3 and gone at 15 or less.
constexpr kit::OpacityStep kPaint = kit::fadeIn(3, 240), kDropsRise = kit::fadeIn(1, 250);
constexpr kit::OpacityStep kDropsWipe = kit::fadeOut(3, 15);
constexpr int kWashStep = 3;

}  // namespace

// --- mask buttons ------------------------------------------------------------------------------

void wedding_makeover::bluemask_cream1(ve::Ref*) {
    // Masks are large pictures; the blue cream makes room for them whether or not it acts.
    ve::TextureCache::instance().purgeUnused();
    layOutKit(kBlueKind);
}
void wedding_makeover::foundation_cream2(ve::Ref*) { layOutKit(kFoundationKind); }
void wedding_makeover::redmask_cream3(ve::Ref*) { layOutKit(kRedKind); }
void wedding_makeover::greenmask_cream4(ve::Ref*) { layOutKit(kGreenKind); }

void wedding_makeover::layOutKit(int kind) {
    if (temp != 1) return;  // the touch was a drag, not a tap
    const facialKit& kit = *kitOf(kind);
    nextArrow->setVisible(false);
    prevArrow->setVisible(false);
    toolPanel->setVisible(false);
    cucumberLeft->setPosition(at(kGone.x, kGone.y));
    cucumberRight->setPosition(at(kGone.x, kGone.y));
    freshDishImages("cucumber2_dish.png");
    for (const facialKit& other : kFacialKits)
        if (other.kind != kind) toolButtons[other.button]->setEnabled(false);
    maskCloseMark->setPosition(at(kCloseMarkRest.x, kCloseMarkRest.y));
    ve::Sprite* brush = this->*kit.brush;
    brush->setPosition(at(kBrushRest.x, kBrushRest.y));
    (this->*kit.towelIcon)->setPosition(at(kTowelIconRest.x, kTowelIconRest.y));
    (this->*kit.showerHead)->setPosition(at(kShowerHeadRest.x, kShowerHeadRest.y));
    if (kit.brushTurn != 0) brush->runAction(ve::RotateTo::create(kBrushTurnTime, kit.brushTurn));
    // The overlay keeps its opacity: 0 after creation and after every close.
    kit::swapPicture(maskOverlay, kit.maskPicture);
    kitOut = kind;
}

// --- touch began: the close mark, then picking a brush, a shower head or a towel -----------------

namespace {
// The first kit, in the order blue, foundation, red, green, whose `piece` is under the finger.
const facialKit* kitUnder(const W& w, ve::Sprite* W::*facialKit::*piece, ve::Vec2 p) {
    for (const facialKit& k : kFacialKits)
        if (kit::hit(w.*(k.*piece), p)) return &k;
    return nullptr;
}
}  // namespace

void wedding_makeover::maskTouchBegan(ve::Vec2 p) {
    if (kit::hit(maskCloseMark, p)) closeKit();
    if (const facialKit* k = kitUnder(*this, &facialKit::brush, p)) brushKind = maskKind = k->kind;
    if (const facialKit* k = kitUnder(*this, &facialKit::showerHead, p)) showerKind = k->kind;
    if (const facialKit* k = kitUnder(*this, &facialKit::towelIcon, p)) {
        towelKind = k->kind;
        // Only the blue towel shows at once; the others appear on the first move.
        if (k->kind == kBlueKind) towelCursors[k->towelCursor]->setVisible(true);
    }
}

void wedding_makeover::closeKit() {
    // The snapshot is taken first, so it shows the dirt the washing has cleared.
    reset();
    nextArrow->setVisible(true);
    prevArrow->setVisible(true);
    maskOverlay->setOpacity(0);
    cucumberLeft->setPosition(at(kGone.x, kGone.y));
    cucumberRight->setPosition(at(kGone.x, kGone.y));
    freshDishImages("cucumber2_dish.png");
    toolPanel->setVisible(true);
    toolPanel->setEnabled(true);
    maskCloseMark->setPosition(at(kCloseMarkAway.x, kCloseMarkAway.y));
    for (const facialKit& k : kFacialKits) {
        for (ve::Sprite* W::*piece : {k.brush, k.towelIcon, k.showerHead})
            (this->*piece)->setPosition(at(kKitAway.x, kKitAway.y));
    }
    for (const facialKit& k : kFacialKits) toolButtons[k.button]->setEnabled(true);
    for (ve::Sprite* d : waterDrops) d->setOpacity(0);
    kitOut = 0;
}

// --- touch moved ---------------------------------------------------------------------------------

// Painting is judged where the brush was before this move, so the first stroke onto the face
// starts painting one move late.
void wedding_makeover::paint(ve::Vec2 p) {
    const facialKit* kit = kitOf(brushKind);
    if (!kit) return;
    ve::Sprite* brush = this->*kit->brush;
    if (kit::hit(maskOverlay, brush->getPosition())) {
        kit::stepOpacity(maskOverlay, kPaint);
    }
    brush->setPosition(p);
    for (const facialKit& other : kFacialKits)
        if (&other != kit) (this->*other.brush)->setPosition(at(kGone.x, kGone.y));
}

void wedding_makeover::wipe(ve::Vec2 p) {
    const facialKit* kit = kitOf(towelKind);
    if (!kit) return;
    (this->*kit->towelIcon)->setVisible(false);
    ve::Sprite* cursor = towelCursors[kit->towelCursor];
    cursor->setVisible(true);
    cursor->setPosition(p);
    water_drop_opacitydown();
}

// The drops are wiped with the towel of the kit whose brush is held or whose shower was used
// last; before any of them, the towel wipes nothing.
void wedding_makeover::water_drop_opacitydown() {
    const ve::Sprite* cursor = nullptr;
    for (const facialKit& k : kFacialKits) {
        if (k.kind == brushKind || k.kind == lastShowerKind) {
            cursor = towelCursors[k.towelCursor];
            break;
        }
    }
    if (cursor) kit::stepOverlapped(waterDrops, cursor, kDropsWipe);
}

// False when the shower is held too high to work, which ends the whole move.
bool wedding_makeover::shower(ve::Vec2 p) {
    const facialKit* kit = kitOf(showerKind);
    if (!kit) return true;
    lastShowerKind = showerKind;
    if (p.y > kShowerMaxY * scaleY) return false;
    auto offset = [this, p](ve::Vec2 o) { return p + ve::Vec2(o.x * scaleX, o.y * scaleY); };
    showerSpray->setPosition(offset(kSprayOffset));
    (this->*kit->showerHead)->setPosition(offset(kShowerHeadOffset));
    showerHitDot->setPosition(offset(kShowerDotOffset));
    check_showeropacity();
    return true;
}

void wedding_makeover::check_showeropacity() {
    for (ve::Sprite* d : waterDrops) {
        kit::stepOpacity(d, kDropsRise);
    }
}

// Washing works only with the shower of the kit whose brush was picked up last.
void wedding_makeover::wash() {
    const facialKit* kit = kitOf(showerKind);
    if (!kit || maskKind != showerKind || !kit::overlaps(showerHitDot, maskOverlay)) return;
    ve::logLine(kit->washLog);
    ve::Sprite* dirt = dirtLayers[kit->dirtLayer];
    dirt->setOpacity(0);
    if (maskOverlay->getOpacity() != 0) {
        kit::stepOpacity(maskOverlay, -kWashStep);
        return;
    }
    // Washed off: the dirt goes for good (the player sees it once the snapshot is retaken).
    brushKind = 0;
    dirt->setOpacity(0);
    dirt->setPosition(at(kit->dirtGone.x, kit->dirtGone.y));
    maskOverlay->setOpacity(0);
    check_showeropacity();
}

// --- touch ended -------------------------------------------------------------------------------

// A brush or shower head goes back to its rest while its kit is out. Another finger may have put
// the kit away meanwhile; the piece then leaves with the rest of the kit rather than being left
// in the window where no kit is.
void wedding_makeover::maskTouchEnded() {
    auto restOrAway = [this](const facialKit& kit, ve::Vec2 rest) {
        const ve::Vec2 p = kitOut == kit.kind ? rest : kKitAway;
        return at(p.x, p.y);
    };
    if (const facialKit* kit = kitOf(brushKind)) {
        (this->*kit->brush)->setPosition(restOrAway(*kit, kBrushRest));
        brushKind = 0;
    }
    if (const facialKit* kit = kitOf(showerKind)) {
        showerSpray->setPosition(at(kSprayAway.x, kSprayAway.y));
        (this->*kit->showerHead)->setPosition(restOrAway(*kit, kShowerHeadRest));
        showerKind = 0;
    }
    if (const facialKit* kit = kitOf(towelKind)) {
        towelKind = 0;
        ve::Sprite* cursor = towelCursors[kit->towelCursor];
        cursor->setPosition({at(kGone.x, 0).x, cursor->getPositionY()});
        (this->*kit->towelIcon)->setVisible(true);
    }
}
