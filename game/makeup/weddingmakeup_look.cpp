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

void weddingmakeup::dressup_check() {
    if (dressupflag != 100) return;
    // Working layers come back at the opacity they were built with; the blush was built
    // transparent and stays so until it is rubbed again. An id outside its palette shows the
    // layer without a new tint.
    if (lips_id != 0) {
        lipstickLayer->setVisible(true);
        lipShineLayer->setVisible(true);
        lipsBase->setVisible(false);
        tint(lipstickLayer, kit::lipstickPalette.entry(lips_id));
    }
    if (blush_id != 0) {
        blushLayer->setVisible(true);
        if (blush_id == kBlushRestoredOdd) blushLayer->setColor(kBlushRestoredOddColour);
        else tint(blushLayer, kit::blushPalette.entry(blush_id));
    }
    if (eyelance_id >= 0) {
        kit::swapPicture(irisSprite, kIrisChosen);
        tint(irisSprite, kit::eyePalette.entry(eyelance_id));
    }
    if (eyebro_id != 0) {
        browLayer->setVisible(true);
        tint(browLayer, browLayerColour(eyebro_id));
    }
    if (eyeshadow_id != 0) {
        shadowLayer->setVisible(true);
        shadowLayer2->setVisible(true);
        if (const ve::Rgb* c = kit::eyeshadowPalette.entry(eyeshadow_id)) {
            shadowLayer->setColor(*c);
            shadowLayer2->setColor(shadowSecondColour(*c, eyeshadow_id));
        }
    }
    if (eyelesh_id != 0) {
        const ve::Rgb* c = kit::eyePalette.entry(eyelesh_id - 1);
        for (int k = 0; k < kLashPieces; ++k) {
            for (ve::Sprite* piece : {lashPiecesLeft[k], lashPiecesRight[k]}) {
                piece->setVisible(true);
                tint(piece, c);
            }
        }
    }
    if (earring_id != 0) wear(earringSprite, kEarringPicture, earring_id);
    if (nackless_id != 0) wear(necklaceSprite, kNecklacePicture, nackless_id);
    if (hair_id != 0) kit::swapPicture(hairSprite, kit::numbered(kHairPicture, hair_id));
    if (dress_id != 0) kit::swapPicture(dressSprite, kit::numbered(kDressPicture, dress_id));

    // The still face under the working layers now shows the restored look.
    kit::redrawSnapshot(faceSnapshot, {background, bodySprite, eyebro_id != 0 ? browLayer : browBase, eyeBack,
                                       irisSprite, linerBase, shadowBase, eyeshadow_id != 0 ? shadowLayer : nullptr,
                                       eyeshadow_id != 0 ? shadowLayer2 : nullptr,
                                       lips_id != 0 ? lipstickLayer : lipsBase, lips_id != 0 ? lipShineLayer : nullptr,
                                       blush_id != 0 ? blushLayer : nullptr});
}
