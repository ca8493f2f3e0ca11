// The facial: the chosen girl's face close up, with dirt, two wrinkles, eleven pimples and stray
// brow hairs, and a paged panel of nine tools along the bottom (four mask creams, the eyebrow
// cutter, the pimple remover, the cucumber dish, the steamer and the wrinkle cleaner).
//
// The cutter, the pimple remover and the wrinkle cleaner work through an invisible hit dot held
// at a fixed offset from the finger, so the tool's tip, not the finger, does the work. The face
// layers at z 0 are seen through a still snapshot (`faceSnapshot`) that only `reset` redraws:
// a change to one of them shows once the snapshot is taken again.
//
// A mask cream lays out its kit (brush, towel, shower head and a close mark) and hides the panel;
// the brush paints the mask on, the shower washes it off (drops appear, the kit's dirt layer
// clears), the towel wipes the drops and the close mark puts the kit away and retakes the
// snapshot.
//
// The class is split by concern: wedding_makeover.cpp builds the scene, facial_treatments.cpp
// holds the five treatment tools and the touch phases, facial_masks.cpp the four mask kits.
#pragma once
#include <initializer_list>

#include "game/kit/kit.h"
#include "game/shell/ActivityLayer.h"
#include "game/shell/MenuPanel.h"

namespace ve {
class ParticleSystem;
class RenderTexture;
class Sprite;
}  // namespace ve

class wedding_makeover : public Activity<wedding_makeover> {
protected:
    VE_CREATABLE
    wedding_makeover();

public:
    void build() override;

    void touchBegan(ve::Vec2 p) override;
    void touchMoved(ve::Vec2 p) override;
    void touchEnded(ve::Vec2 p) override;

    // Panel buttons: the four mask creams ...
    void bluemask_cream1(ve::Ref* sender);
    void foundation_cream2(ve::Ref* sender);
    void redmask_cream3(ve::Ref* sender);
    void greenmask_cream4(ve::Ref* sender);
    // ... and the five treatments.
    void method_eyebrowcutter(ve::Ref* sender);
    void method_pimpleremover(ve::Ref* sender);
    void method_cucumber(ve::Ref* sender);
    void method_steam(ve::Ref* sender);
    void method_wrinklecleaner(ve::Ref* sender);
    // The paging arrows.
    void next_btn_method(ve::Ref* sender);
    void pre_btn_method(ve::Ref* sender);

    // Retakes the face snapshot from the z-0 face layers as they are now.
    void reset();
    // What the treatment dots do on each move: the cutter takes a brow hair a side, the pimple
    // remover one pimple, the wrinkle cleaner fades the wrinkles it covers.
    void cutHairs();
    void removePimple();
    void check_opacity();
    // The towel wipes the drops it covers.
    void water_drop_opacitydown();
    // Every shower move makes the drops a little more visible.
    void check_showeropacity();

    // Panel buttons in panel order (the dump's `toolPanel[0]`..`toolPanel[8]`).
    enum Button { Blue, Foundation, Red, Green, Cutter, Pimple, Cucumber, Steam, Wrinkle, kButtons };
    // Mask kind codes; a kind's kit is kFacialKits[kind / 10 - 1].
    static constexpr int kBlueKind = 10, kFoundationKind = 20, kRedKind = 30, kGreenKind = 40;
    static constexpr int kKits = 4;
    static constexpr int kPimples = 11, kLeftHairs = 10, kRightHairs = 9, kDrops = 11;
    static constexpr int kLastPage = 7;
    // The shower only works while the finger is in the lower part of the face.
    static constexpr float kShowerMaxY = 400;

    // --- state -----------------------------------------------------------------------------------
    int shelfPage = 0;
    int cutterOn = 0, pimpleOn = 0, wrinkleOn = 0, steamOn = 0;
    int cucumbersOn = 0;
    int brushKind = 0, maskKind = 0, showerKind = 0, lastShowerKind = 0, towelKind = 0;
    // Kind code of the kit laid out by a mask button (0: none); the panel is hidden meanwhile.
    int kitOut = 0;

    // --- face layers (z 0 unless noted; all but the wrinkles, pimples and hairs are under the
    // snapshot) --------------------------------------------------------------------------------
    ve::Sprite *background = nullptr, *girlFace = nullptr, *eyeBack = nullptr, *eyeBorder = nullptr,
               *eyeColour = nullptr, *lips = nullptr, *blackEyeBorder = nullptr, *headTowel = nullptr,
               *eyebrows = nullptr, *shelf = nullptr;
    // Numbered 1..4 (index 0 is unused).
    ve::Sprite* dirtLayers[5] = {};
    ve::Sprite *wrinkleLeft = nullptr, *wrinkleRight = nullptr;
    ve::Sprite* pimples[kPimples] = {};
    ve::Sprite* browHairsLeft[kLeftHairs] = {};
    ve::Sprite* browHairsRight[kRightHairs] = {};

    // --- tools ------------------------------------------------------------------------------------
    ve::Sprite *cutterCursor = nullptr, *pimpleCursor = nullptr, *wrinkleCursor = nullptr, *steamCursor = nullptr;
    ve::Sprite *cutterHitDot = nullptr, *pimpleHitDot = nullptr, *wrinkleHitDot = nullptr, *showerHitDot = nullptr;
    ve::Sprite *blueBrush = nullptr, *blueTowelIcon = nullptr, *blueShowerHead = nullptr;
    ve::Sprite *foundationBrush = nullptr, *foundationTowelIcon = nullptr, *foundationShowerHead = nullptr;
    ve::Sprite *redBrush = nullptr, *redTowelIcon = nullptr, *redShowerHead = nullptr;
    ve::Sprite *greenBrush = nullptr, *greenTowelIcon = nullptr, *greenShowerHead = nullptr;
    ve::Sprite* maskCloseMark = nullptr;
    ve::Sprite* maskOverlay = nullptr;
    ve::RenderTexture* faceSnapshot = nullptr;
    ve::ParticleSystem* showerSpray = nullptr;
    ve::Sprite* waterDrops[kDrops] = {};
    ve::Sprite* towelCursors[kKits] = {};
    ve::Sprite *cucumberLeft = nullptr, *cucumberRight = nullptr;

    // --- panel and arrows -------------------------------------------------------------------------
    MenuPanel* toolPanel = nullptr;
    ve::ImageItem* toolButtons[kButtons] = {};
    ve::Menu *nextArrow = nullptr, *prevArrow = nullptr;
    ve::ImageItem *nextArrowItem = nullptr, *prevArrowItem = nullptr;

    // The move and the end of treatment tool I (in the order cutter, pimple remover, wrinkle
    // cleaner, steamer), for the scene's tool dispatch.
    template <int I>
    void toolMoved(ve::Vec2 p);
    template <int I>
    void toolEnded(ve::Vec2 p);

private:
    void buildToolPanel();
    void buildArrows();
    void declareParkedNodes();
    // Treatments: tool i of the dispatch order held, and the panel it is picked from.
    kit::HeldTool treatment(int i);
    kit::ToolShelf panel() const;
    void pickTool(int wedding_makeover::*flag);
    void cucumberCheck();
    void freshDishImages(const char* picture);
    void setMaskButtonsEnabled(std::initializer_list<Button> buttons, bool enabled);
    // Masks.
    void layOutKit(int kind);
    void closeKit();
    void maskTouchBegan(ve::Vec2 p);
    void paint(ve::Vec2 p);
    void wipe(ve::Vec2 p);
    bool shower(ve::Vec2 p);
    void wash();
    void maskTouchEnded();

    // The tap that picked a tool keeps it in hand through its own end.
    PickingTap picking_;
};
