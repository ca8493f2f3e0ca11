// The bath: the girl in her tub, a tap that fills it, and six tools dragged from the shelf
// (shampoo, brush, shower, towel, bath cream and a bowl of petals). Tools are plain sprites that
// follow the finger; drop zones and wiping are bounding-box tests, and hidden sprites count.
#pragma once
#include "game/kit/kit.h"
#include "game/shell/ActivityLayer.h"

namespace ve {
class ParticleSystem;
class Sprite;
}  // namespace ve

class BathView : public Activity<BathView> {
protected:
    VE_CREATABLE
    BathView();

public:
    void build() override;

    void touchBegan(ve::Vec2 p) override;
    void touchMoved(ve::Vec2 p) override;
    void touchEnded(ve::Vec2 p) override;

    // Timed callbacks.
    void waterwawanim(float dt);
    void shampooAnimation(float dt);
    void stopShampooAnimation(float dt);
    void creamAnimation(float dt);
    void stopCreamAnimation(float dt);

    static constexpr int kBubbles = 10;
    // Where spare sprites wait out of sight: the shower's particles keep emitting up there.
    static constexpr ve::Vec2 kSprayParked{384, 51200};
    // Home of the shampoo bottle while it is on the shelf (the other tools go back to their buttons).
    static constexpr ve::Vec2 kBottleHome{609, 366};
    // The shower only rinses while the finger is in the upper part of the screen.
    static constexpr float kShowerMinY = 568;

    // Scenery without behaviour.
    ve::Sprite *background = nullptr, *tub = nullptr, *towelShelf = nullptr, *toolShelf = nullptr;
    ve::Sprite* decorations[4] = {};
    ve::Sprite *tapStand = nullptr, *tap = nullptr;

    // Girl.
    ve::Sprite *girlBody = nullptr, *girlEyes = nullptr, *eyebrows = nullptr, *lips = nullptr, *hair = nullptr;
    // Tub and tap.
    ve::Sprite *tubWater = nullptr, *tubBubbles = nullptr, *tubPetals = nullptr, *tapHandle = nullptr,
               *tapWater = nullptr;
    // Tools: shelf button and the sprite that follows the finger.
    ve::Sprite *creamButton = nullptr, *creamBottle = nullptr, *brushButton = nullptr, *brush = nullptr,
               *shampooButton = nullptr, *shampooBottle = nullptr, *towelButton = nullptr, *towel = nullptr,
               *showerButton = nullptr, *showerHead = nullptr;
    ve::Sprite *bowlButton = nullptr, *bowlBack = nullptr, *bowlFront = nullptr, *bowlPetals = nullptr;
    // Hidden drop zones for the shampoo and the cream.
    ve::Sprite *headArea = nullptr, *tubArea = nullptr;
    // Effects.
    ve::Sprite *shampooFoam = nullptr, *creamPour = nullptr;
    ve::ParticleSystem* showerSpray = nullptr;
    ve::Sprite* hairBubbles[kBubbles] = {};
    ve::Sprite* waterDrops[kBubbles] = {};

    // State: a held flag is true while that tool is being dragged.
    bool bowlHeld = false, shampooHeld = false, creamHeld = false, brushHeld = false, towelHeld = false,
         showerHeld = false;
    bool shampooApplied = false;  // a shampoo has foamed; the brush may raise bubbles
    int tapOn = 0;
    bool tubFilled = false;  // the tap has been opened once in this scene

private:
    void setHairBubbles();
    void addLayout();
    void addShowerSpray();

    // What a touch that begins may start: the tap, or picking a tool up from its shelf button.
    void turnTap(ve::Vec2 p);
    void pickBowl(ve::Vec2 p);
    void pickShampoo(ve::Vec2 p);
    void pickCream(ve::Vec2 p);
    void pickBrush(ve::Vec2 p);
    void pickTowel(ve::Vec2 p);
    void pickShower(ve::Vec2 p);
    // A tool in hand follows the finger, and works where it goes.
    void moveBowl(ve::Vec2 p);
    void moveShampoo(ve::Vec2 p);
    void moveCream(ve::Vec2 p);
    void moveBrush(ve::Vec2 p);
    void moveTowel(ve::Vec2 p);
    void moveShower(ve::Vec2 p);
    // Letting go puts the tool back on the shelf.
    void releaseBowl(ve::Vec2 p);
    void releaseShampoo(ve::Vec2 p);
    void releaseCream(ve::Vec2 p);
    void releaseBrush(ve::Vec2 p);
    void releaseTowel(ve::Vec2 p);
    void releaseShower(ve::Vec2 p);

    // Follows the finger, or, once the bottle stands over its drop zone, snaps and tilts it and
    // locks touch input until `then` has poured (true).
    bool pourOver(ve::Sprite* bottle, const ve::Node* zone, ve::Vec2 snap, void (BathView::*then)(float), ve::Vec2 p);
    // The bottle, done pouring, stands upright back on the shelf.
    void standBottle(ve::Sprite* bottle, ve::Sprite* button, ve::Vec2 home);

    // The six tools in the order a move or the end of a touch looks for one in hand.
    static const kit::DragTool<BathView, bool> kHeldTools[6];
};
