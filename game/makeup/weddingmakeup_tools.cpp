// The six make-up tools: picking one from its row (the callbacks), rubbing it over the face
// (the moved phase) and putting it back (the end of the next touch).
//
// A pick tints the tool and its face layer, makes the layer transparent and writes the look
// global at once; rubbing only raises the layer's opacity while the tool's working point lies over
// it. Tool sprites made visible by a pick stay parked until the next move brings them under the
// finger.
#include "engine/sprite.h"
#include "game/makeup/weddingmakeup_tables.h"
#include "game/shell/globals.h"

using namespace makeup;

namespace {
void show(std::initializer_list<ve::Node*> nodes, bool visible) {
    for (ve::Node* n : nodes)
        if (n) n->setVisible(visible);
}
}  // namespace

void weddingmakeup::change_lipstick(ve::Ref* item) {
    const int t = tagOf(item);
    returnEarlierPick(kLipstick);
    lipstickLayer->setOpacity(0);
    lipsBase->setVisible(true);
    activeTool = kLipstick;
    lipstickChoice = t;
    show({lipstickBody, lipstickTip}, true);
    hideItem(LipstickTopRow, t, true);
    hideItem(LipstickBottomRow, t, true);
    show({lipstickLayer, lipShineLayer}, true);
    lips_id = t;
    const ve::Rgb* c = kit::lipstickPalette.entry(t);
    tint(lipstickLayer, c);
    tint(lipstickTip, c);
    picking.pick();
}

void weddingmakeup::change_eyebrows(ve::Ref* item) {
    // A drag that last stayed on the shelf was a scroll, not a pick.
    if (dragSeen && lastDragPoint.y < kBrowScrollBelow) return;
    const int t = tagOf(item);
    returnEarlierPick(kBrowPencil);
    browLayer->setOpacity(0);
    lipstickChoice = 0;
    activeTool = kBrowPencil;
    browChoice = t;
    hideItem(BrowTopRow, t, false);
    hideItem(BrowBottomRow, t, false);
    show({browLayer, browPencilTip, browPencilBody}, true);
    eyebro_id = t;
    tint(browPencilTip, kit::eyebrowPalette.entry(t));
    tint(browLayer, browLayerColour(t));
    picking.pick();
}

void weddingmakeup::change_eyeshadow(ve::Ref* item) {
    const int t = tagOf(item);
    if (t == 0) {
        show({shadowBase, shadowLayer, shadowLayer2}, false);
        eyeshadow_id = 0;
        return;
    }
    returnEarlierPick(kShadowBrush);
    shadowLayer->setOpacity(0);
    shadowLayer2->setOpacity(0);
    activeTool = kShadowBrush;
    shadowChoice = t;
    hideItem(ShadowBrushRow, t, false);
    hideItem(ShadowStickRow, t, false);
    show({shadowBrushTip, shadowBrushStick, shadowLayer, shadowLayer2}, true);
    if (const ve::Rgb* c = kit::eyeshadowPalette.entry(t)) {
        shadowBrushTip->setColor(*c);
        shadowLayer->setColor(*c);
        shadowLayer2->setColor(shadowSecondColour(*c, t));
    }
    eyeshadow_id = t;
    picking.pick();
}

void weddingmakeup::change_eyeliner(ve::Ref* item) {
    // A tap on a stacked eyeliner reaches all three rows, so this may run three times for one
    // tap; every run has the same effect.
    const int t = tagOf(item);
    if (t == 0) {
        linerLayer->setVisible(false);
        return;
    }
    returnEarlierPick(kLinerPen);
    linerLayer->setOpacity(0);
    const ve::Vec2 middle = itemRows[LinerMiddleRow]->getPosition();
    itemRows[LinerBottomRow]->setPosition(middle);
    itemRows[LinerTopRow]->setPosition(middle);
    activeTool = kLinerPen;
    linerChoice = t;
    show({linerMiddle, linerTop, linerBottom, linerLayer}, true);
    for (int r : {LinerTopRow, LinerMiddleRow, LinerBottomRow}) hideItem(r, t, false);
    eyeborder_id = t;
    const ve::Rgb* c = kit::eyePalette.entry(t - 1);
    tint(linerLayer, c);
    tint(linerBottom, c);
    tint(linerTop, c);
    picking.pick();
}

void weddingmakeup::change_blushes(ve::Ref* item) {
    const int t = tagOf(item);
    if (t == 0) {
        blush_id = 0;
        blushLayer->setPosition(at(kToolParked.x, kToolParked.y));
        blushLayer->setVisible(false);
        return;
    }
    // A drag that last stayed on the shelf was a scroll, not a pick.
    if (dragSeen && lastDragPoint.y < kBlushScrollBelow) return;
    returnEarlierPick(kBlushBrush);
    blushLayer->setOpacity(0);
    activeTool = kBlushBrush;
    blushChoice = t;
    hideItem(BlushBrushRow, t, false);
    blushBrush->setVisible(true);
    blushLayer->setVisible(true);
    blushLayer->setPosition(at(kBlushHome.x, kBlushHome.y));
    blush_id = t;
    const ve::Rgb* c = kit::blushPalette.entry(t);
    tint(blushBrush, c);
    tint(blushLayer, c);
    picking.pick();
}

void weddingmakeup::change_eyelashes(ve::Ref* item) {
    const int t = tagOf(item);
    returnEarlierPick(kLashBrush);
    activeTool = kLashBrush;
    lashChoice = t;
    hideItem(LashBrushRow, t, false);
    hideItem(LashStickRow, t, false);
    show({lashBrush, lashStick}, true);
    for (int k = 0; k < kLashPieces; ++k) show({lashPiecesLeft[k], lashPiecesRight[k]}, true);
    eyelesh_id = t;
    picking.pick();
    if (t == 0) {
        // No lashes: the brush stays in hand with the colour it had.
        for (int k = 0; k < kLashPieces; ++k) {
            for (ve::Sprite* piece : {lashPiecesLeft[k], lashPiecesRight[k]}) {
                piece->setVisible(false);
                piece->setColor({0, 0, 0});
            }
        }
        return;
    }
    if (const ve::Rgb* c = kit::eyePalette.entry(t - 1)) {
        lashBrush->setColor(*c);
        lashStick->setColor(*c);
        lashColour[0] = c->r;
        lashColour[1] = c->g;
        lashColour[2] = c->b;
    }
}

// ---- rubbing ----------------------------------------------------------------------------------

void weddingmakeup::follow(const ToolInfo& tool, ve::Vec2 p) {
    for (SpriteField f : tool.follow) {
        if (!f) break;
        (this->*f)->setPosition(p);
    }
}

template <int Code>
void weddingmakeup::rub(ve::Vec2 p) {
    const ToolInfo& tool = *toolOf(Code);
    follow(tool, p);
    ve::Sprite* target = this->*tool.target;
    if (!kit::hit(target, (this->*tool.tip)->getPosition())) return;
    // Near full, one more rub fills the layer; the second eyeshadow layer follows the first.
    ve::Sprite* second = tool.target2 ? this->*tool.target2 : nullptr;
    const kit::OpacityStep step = kit::fadeIn(tool.step, kRubFullFrom);
    if (second) kit::stepOpacity(second, step, target);  // judged before the first layer moves
    kit::stepOpacity(target, step);
}

void weddingmakeup::brushLashes(ve::Vec2 p) {
    follow(*toolOf(kLashBrush), p);
    lashHitBox->setPosition({p.x + kLashHitOffset.x, p.y + kLashHitOffset.y});
    const ve::Rgb colour{uint8_t(lashColour[0]), uint8_t(lashColour[1]), uint8_t(lashColour[2])};
    for (int k = 0; k < kLashPieces; ++k) {
        if (kit::overlaps(lashHitBox, lashPiecesLeft[k])) lashPiecesLeft[k]->setColor(colour);
        if (kit::overlaps(lashHitBox, lashPiecesRight[k])) lashPiecesRight[k]->setColor(colour);
    }
}

// The tool in hand, by the code in activeTool: its drag rubs (or recolours the lashes) and the
// end of the touch puts it back.
const kit::DragTool<weddingmakeup> weddingmakeup::kToolDispatch[kToolCount] = {
    {"lipstick", &W::activeTool, nullptr, &W::rub<kLipstick>, &W::putToolBack, nullptr, kLipstick},
    {"eyebrow pencil", &W::activeTool, nullptr, &W::rub<kBrowPencil>, &W::putToolBack, nullptr, kBrowPencil},
    {"eyeshadow brush", &W::activeTool, nullptr, &W::rub<kShadowBrush>, &W::putToolBack, nullptr, kShadowBrush},
    {"eyeliner", &W::activeTool, nullptr, &W::rub<kLinerPen>, &W::putToolBack, nullptr, kLinerPen},
    {"blush brush", &W::activeTool, nullptr, &W::rub<kBlushBrush>, &W::putToolBack, nullptr, kBlushBrush},
    {"eyelash brush", &W::activeTool, nullptr, &W::brushLashes, &W::putToolBack, nullptr, kLashBrush},
};

// ---- putting back -----------------------------------------------------------------------------

void weddingmakeup::returnEarlierPick(int code) {
    // Picking again before the tool was used swaps the item in hand: the one taken first goes back
    // into its rows, or it would stay hidden (put back only shows the last pick in some rows).
    if (activeTool != code) return;
    const ToolInfo* tool = toolOf(code);
    for (int r : tool->putBackRows) {
        if (r < 0) break;
        if (ve::ImageItem* earlier = itemOf(r, this->*tool->choice)) {
            earlier->setVisible(true);
            earlier->setEnabled(true);
        }
    }
}

ve::Vec2 weddingmakeup::homeOf(const ve::Sprite* s) {
    // The tool waits out of sight again, where it was built, so the next pick does not show it
    // where it was dropped.
    for (const auto& row : kTools)
        if (row.slot(*this) == s) return at(row.x, row.y);
    return at(kToolParked.x, kToolParked.y);
}

void weddingmakeup::putToolBack(ve::Vec2) {
    const ToolInfo* tool = toolOf(activeTool);
    if (!tool) return;
    activeTool = kNoTool;
    for (SpriteField f : tool->follow) {
        if (!f) break;
        // The lash brush's hit box is never seen: it only goes back to where it waits.
        if (f == &W::lashHitBox) lashHitBox->setPosition(homeOf(lashHitBox));
        else kit::HeldTool{this->*f}.putBack(homeOf(this->*f));
    }
    for (int r : tool->putBackRows) {
        if (r < 0) break;
        showItem(r, this->*tool->choice);
        if (tool->putBackUpTo >= 0) showItems(r, tool->putBackUpTo, tool->putBackTouchable);
    }
    if (tool->code == kLipstick) lipstickChoice = 0;
}
