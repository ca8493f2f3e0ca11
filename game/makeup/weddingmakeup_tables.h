// The makeup table as data: the face layout, the tool sprites, the category bar, the 23 item rows,
// the categories that show them and the six tools. The scene's code walks these tables; nothing
// here is repeated per category.
#pragma once
#include <span>

#include "game/kit/kit.h"
#include "game/kit/palettes.h"
#include "game/makeup/weddingmakeup.h"

namespace makeup {

using W = weddingmakeup;
using SpriteField = ve::Sprite* W::*;

// Face sprites, the close mark and the shelf picture, in the order they are added.
extern const std::span<const kit::SpriteRow<W>> kFace;
// The twelve tool sprites (z 120, parked outside the window).
extern const std::span<const kit::SpriteRow<W>> kTools;

// Where the close mark waits while the bar shows, and where it stands while a category is open.
constexpr ve::Vec2 kCloseMarkParked{100000, 100000};
constexpr ve::Vec2 kCloseMarkOpen{714, 469};
// Where a row waits before its category was ever opened, and where closing parks it again.
constexpr ve::Vec2 kRowStart{0, 4000};
constexpr ve::Vec2 kRowParked{0, 14000};
// Where the blush goes back to when a blush is picked after the "none" blush removed it.
constexpr ve::Vec2 kBlushHome{377, 455};
// The bar stands at y 50 of a 1054-high screen.
constexpr float kBarX = 1500, kBarYOf1054 = 50;
// Where the tools wait while not in hand.
constexpr ve::Vec2 kToolParked{100000, 100000};
constexpr int kShelfZ = 100, kRowZ = 130, kToolZ = 120;

// ---- category bar -------------------------------------------------------------------------------
struct BarButton {
    const char* field;
    ve::ImageItem* W::*item;
    const char* picture;
    void (W::*open)();
};
extern const std::span<const BarButton> kBar;

// ---- item rows ----------------------------------------------------------------------------------
// How the item with tag t is tinted: palette entry t - shift for tags from `from` on.
struct RowTint {
    const kit::Palette* palette = nullptr;
    int shift = 0;
    int from = 0;
};
struct RowInfo {
    const char* field;
    int category;         // code of the category that shows the row
    int firstTag, lastTag;
    const char* picture;  // with %d: numbered by tag
    bool noneItem;        // tag 0 shows the "none" picture instead
    RowTint tint;
    void (W::*action)(ve::Ref*);  // null: the items have no callback
    float spacing;
    bool tagged = true;   // false: the items carry no tag
};
extern const RowInfo kRowInfo[W::kRows];
constexpr const char* kNonePicture = "wedding_side_nacklaces_ipad (0).png";

// ---- the drag-detector strips -------------------------------------------------------------------
constexpr const char* kStripPictures[2] = {"lipsstick_bottom.png", "lipsstik_top_star.png"};
constexpr int kStripContentItems = 33, kStripRowItems = 28;

// ---- categories ---------------------------------------------------------------------------------
struct Category {
    int code;
    bool guarded;        // does nothing unless the drag guard `temp` is 1
    int rows[5];         // -1 ends the list
    ve::Vec2 open;       // where its rows stand when it opens
    int pageLimit;
};
// By code / 100; entry 0 is the bar (its position is the bar's own and it is not a row).
extern const Category kCategories[W::kRowSets];
const Category* categoryOf(int code);

// ---- tools --------------------------------------------------------------------------------------
// One tool: the sprites that follow the finger, its working point, what it rubs and by how much,
// and what putting it back shows again.
struct ToolInfo {
    int code;
    SpriteField follow[3];   // null ends the list
    SpriteField tip;         // its position is the working point
    SpriteField target, target2;
    int step;
    // Put back: in these rows the item of the last pick shows again, and with putBackUpTo >= 0
    // also every item up to that tag (touchable again where putBackTouchable).
    int putBackRows[3];      // -1 ends the list
    int W::*choice;          // the last pick of the tool's category
    int putBackUpTo;
    bool putBackTouchable;
};
extern const std::span<const ToolInfo> kToolInfo;
const ToolInfo* toolOf(int code);
// A pick whose touch last moved below this height was the end of a shelf scroll, not a pick.
constexpr float kBrowScrollBelow = 50, kBlushScrollBelow = 80;
// The dress-up scene's mark that the makeup table was entered from it, with the look to restore.
constexpr int kFromDressup = 100;
// From this opacity on a rub fills the layer.
constexpr int kRubFullFrom = 240;
// The eyelash brush's hit box sits this far from the finger, and is this fraction of the icon.
constexpr ve::Vec2 kLashHitOffset{-24, 103};
constexpr float kLashHitScale = 0.4f;

// ---- accessories and the iris -------------------------------------------------------------------
constexpr const char* kIrisChosen = "makeup_eyeball_ipad.png";
constexpr const char* kEarringPicture = "makup_earring_%d.png";
constexpr const char* kNecklacePicture = "makup_nackless_%d.png";
constexpr const char* kHairPicture = "makup_hair_%d.png";
constexpr const char* kDressPicture = "makup_dress_%d.png";

// Special colours: the eyebrow layer of item 23 keeps entry 22's colour, and blush 3 comes back
// from the dress-up scene in that scene's colour.
constexpr int kBrowOddItem = 23;
constexpr ve::Rgb kBrowOddLayer{0, 64, 82};
constexpr int kShadowUnshiftedItem = 18;
constexpr int kShadowSecondShift = 30;
constexpr int kBlushRestoredOdd = 3;
constexpr ve::Rgb kBlushRestoredOddColour{255, 204, 184};

// The eyebrow layer's colour for item t (a pick and the restore agree); null outside the palette.
inline const ve::Rgb* browLayerColour(int t) {
    return t == kBrowOddItem ? &kBrowOddLayer : kit::eyebrowPalette.entry(t);
}
// The second eyeshadow layer is the first one's colour with less blue, except for item 18.
inline ve::Rgb shadowSecondColour(ve::Rgb c, int t) {
    const int b = t == kShadowUnshiftedItem ? c.b : c.b - kShadowSecondShift;
    return {c.r, c.g, uint8_t(b < 0 ? 0 : b)};
}

// The item number a row callback was called for (-1 for a sender that is not a node).
inline int tagOf(ve::Ref* item) {
    auto* n = dynamic_cast<ve::Node*>(item);
    return n ? n->getTag() : -1;
}
// Tints with a palette entry; an entry outside the palette (null) leaves the colour as it was.
inline void tint(ve::Node* n, const ve::Rgb* c) {
    if (n && c) n->setColor(*c);
}

}  // namespace makeup
