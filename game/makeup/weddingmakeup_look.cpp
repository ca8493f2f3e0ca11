// What applies without a tool (eye colour, earrings, necklace, hair) and the restore of the whole
// look when the player comes back from the dress-up scene.
#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "game/makeup/weddingmakeup_tables.h"
#include "game/shell/globals.h"

using namespace makeup;

void weddingmakeup::change_eyes(ve::Ref* item) {
    const int t = tagOf(item);
    kit::swapPicture(irisSprite, kIrisChosen);
    eyelance_id = t;
    // After a drag the lens still changes, but keeps the colour it had.
    if (temp == 1) tint(irisSprite, kit::eyePalette.entry(t));
}

namespace {
// Puts on the jewellery of item t (its full-screen picture); item 0 takes it off.
void wear(ve::Sprite* s, const char* pattern, int t) {
    s->setVisible(t != 0);
    if (t != 0) kit::swapPicture(s, kit::numbered(pattern, t));
}
}  // namespace

void weddingmakeup::change_earring(ve::Ref* item) {
    if (temp != 1) return;
    const int t = tagOf(item);
    wear(earringSprite, kEarringPicture, t);
    earring_id = t;
}

void weddingmakeup::change_nackless(ve::Ref* item) {
    if (temp != 1) return;
    const int t = tagOf(item);
    wear(necklaceSprite, kNecklacePicture, t);
    nackless_id = t;
}

void weddingmakeup::change_hair(ve::Ref* item) {
    if (temp != 1) return;
    const int t = tagOf(item);
    kit::swapPicture(hairSprite, kit::numbered(kHairPicture, t));
    hair_id = t;
}

namespace {
using kit::element;
using kit::member;
using Slots = const kit::Slot<W>[];

constexpr Slots kLipstickShown{member<&W::lipstickLayer>, member<&W::lipShineLayer>};
constexpr Slots kLipsBase{member<&W::lipsBase>}, kLipstick{member<&W::lipstickLayer>},
    kBlush{member<&W::blushLayer>}, kIris{member<&W::irisSprite>}, kBrow{member<&W::browLayer>},
    kShadow{member<&W::shadowLayer>}, kEarring{member<&W::earringSprite>}, kNecklace{member<&W::necklaceSprite>};
constexpr Slots kShadowShown{member<&W::shadowLayer>, member<&W::shadowLayer2>};
constexpr Slots kLashPieces{
    element<&W::lashPiecesLeft, 0>, element<&W::lashPiecesRight, 0>, element<&W::lashPiecesLeft, 1>,
    element<&W::lashPiecesRight, 1>, element<&W::lashPiecesLeft, 2>, element<&W::lashPiecesRight, 2>,
    element<&W::lashPiecesLeft, 3>, element<&W::lashPiecesRight, 3>, element<&W::lashPiecesLeft, 4>,
    element<&W::lashPiecesRight, 4>, element<&W::lashPiecesLeft, 5>, element<&W::lashPiecesRight, 5>,
};
static_assert(std::size(kLashPieces) == 2 * W::kLashPieces);
constexpr kit::Ids kChosen = kit::kAnyButZero;

// The look handed back by the dress-up scene. The working layers come back at the opacity they
// were built with; the blush was built transparent and stays so until it is rubbed again. The
// lens is chosen from id 0 on, everything else from any id but 0.
const kit::LookRow<W> kRestoredLook[] = {
    {.id = &lips_id, .active = kChosen, .shows = kLipstickShown, .hides = kLipsBase, .tinted = kChosen,
     .tints = kLipstick, .palette = &kit::lipstickPalette},
    {.id = &blush_id, .active = kChosen, .shows = kBlush, .tinted = kChosen, .tints = kBlush,
     .palette = &kit::blushPalette, .oddId = kBlushRestoredOdd, .oddColour = &kBlushRestoredOddColour},
    {.id = &eyelance_id, .active = kit::idsFrom(0), .swapped = kIris[0], .picture = kIrisChosen,
     .tinted = kit::idsFrom(0), .tints = kIris, .palette = &kit::eyePalette},
    {.id = &eyebro_id, .active = kChosen, .shows = kBrow, .tinted = kChosen, .tints = kBrow,
     .palette = &kit::eyebrowPalette, .oddId = kBrowOddItem, .oddColour = &kBrowOddLayer},
    {.id = &eyeshadow_id, .active = kChosen, .shows = kShadowShown, .tinted = kChosen, .tints = kShadow,
     .palette = &kit::eyeshadowPalette, .derived = member<&W::shadowLayer2>, .derive = shadowSecondColour},
    {.id = &eyelesh_id, .active = kChosen, .shows = kLashPieces, .tinted = kChosen, .tints = kLashPieces,
     .palette = &kit::eyePalette, .shift = 1},
    {.id = &earring_id, .active = kChosen, .shows = kEarring, .swapped = kEarring[0],
     .numberedPicture = kEarringPicture},
    {.id = &nackless_id, .active = kChosen, .shows = kNecklace, .swapped = kNecklace[0],
     .numberedPicture = kNecklacePicture},
    {.id = &hair_id, .active = kChosen, .swapped = member<&W::hairSprite>, .numberedPicture = kHairPicture},
    {.id = &dress_id, .active = kChosen, .swapped = member<&W::dressSprite>, .numberedPicture = kDressPicture},
};
}  // namespace

void weddingmakeup::dressup_check() {
    if (dressupflag != kFromDressup) return;
    kit::applyLook(*this, kRestoredLook);

    // The still face under the working layers now shows the restored look.
    kit::redrawSnapshot(faceSnapshot, {background, bodySprite, eyebro_id != 0 ? browLayer : browBase, eyeBack,
                                       irisSprite, linerBase, shadowBase, eyeshadow_id != 0 ? shadowLayer : nullptr,
                                       eyeshadow_id != 0 ? shadowLayer2 : nullptr,
                                       lips_id != 0 ? lipstickLayer : lipsBase, lips_id != 0 ? lipShineLayer : nullptr,
                                       blush_id != 0 ? blushLayer : nullptr});
}
