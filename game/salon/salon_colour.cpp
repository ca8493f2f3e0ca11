// Hair colour: a panel of 23 colour buttons replaces the shelf; after picking a colour, a tap on
// the hair tints every region whose marker is under the finger, with the braid and the back hair
// that belong to it. The tint is multiplied into the pictures, so it survives restyling and
// cutting, and the falling tufts take it over.
#include "engine/action.h"
#include "engine/sprite.h"
#include "game/kit/kit.h"
#include "game/salon/salon_tables.h"
#include "game/shell/globals.h"

namespace {
constexpr ve::Vec2 kPanelAt{1000, 30};
constexpr ve::Size kPanelSize{3600, 200};
constexpr float kPanelGap = 30;
constexpr ve::Vec2 kCloseInColourMode{662, 380};
constexpr float kPulseHalf = 0.3f, kPulsePeak = 1.2f;
}  // namespace

void new_hair_sallon::color_method() {
    // A drag on a sliding strip leaves the guard at 2; only a tap opens the panel.
    if (temp != 1) return;
    pagingMode = 100;
    parkTooShort(200000, 20000);
    colourMode = 1;
    showOpenEyes();
    placeMarkers(salon::kColourSpots);
    for (const salon::MarkerSpot& s : salon::kColourSpots) regionMarker[s.region]->setRotation(s.rotation);
    setBackMarkerScale(salon::kLargeBackMarkerScale);
    toolShelf->setVisible(false);
    toolShelf->setEnabled(false);
    putSprite(closeButton, kCloseInColourMode.x, kCloseInColourMode.y);

    std::vector<ve::MenuItem*> items;
    for (int n = 1; n <= kColours; ++n) {
        const std::string picture = kit::numbered("hairspa_color%d.png", n);
        ve::ImageItem* item =
            scaled(ve::ImageItem::create(picture, picture, [this](ve::Ref* sender) { more_color(sender); }));
        item->setTag(n);
        colourItems[n] = item;
        items.push_back(item);
    }
    colourPanel = MenuPanel::createWithItems(&items);
    colourPanel->arrangeInRow(kPanelGap);
    colourPanel->setContentSize(kPanelSize);
    addChild(colourPanel, 20, kColourPanelTag);
    colourPanel->setPosition(at(kPanelAt.x, kPanelAt.y));
    // A new panel starts on its first page, so the page count starts there too; otherwise a
    // panel reopened after paging could never bring its last colours into the window.
    colourPage = 0;
    // Nor has it a colour chosen: a choice left over from a visit that ended with the panel open
    // would tint the hair with no swatch pulsing.
    tag = 0;
}

void new_hair_sallon::more_color(ve::Ref* sender) {
    if (temp != 1) return;
    auto* chosen = dynamic_cast<ve::Node*>(sender);
    if (!chosen) return;
    tag = chosen->getTag();
    const float base = (scaleX + scaleY) / 2;
    for (int n = 1; n <= kColours; ++n) {
        ve::ImageItem* item = colourItems[n];
        if (!item) continue;
        // The chosen colour pulses and the previous choice stops. A second tap on the same colour
        // restarts its pulse rather than stacking another one on top.
        item->stopAllActions();
        if (n == tag) {
            item->runAction(ve::Endless::create(ve::Sequence::create(
                {ve::ScaleTo::create(kPulseHalf, base), ve::ScaleTo::create(kPulseHalf, kPulsePeak * base)})));
        } else {
            scaled(item);
        }
    }
}

void new_hair_sallon::tintBegan(ve::Vec2 p) {
    const ve::Rgb* colour = hairColour(tag);
    if (!colour) return;
    // Every region under the finger takes the colour; the tests do not stop at the first.
    for (const salon::TintRow& row : salon::kTintRows)
        if (kit::hit(regionMarker[row.region], p)) tintRegion(row.region, *colour);
}

void new_hair_sallon::tintRegion(int region, ve::Rgb colour) {
    regionPiece[region]->setColor(colour);
    for (const salon::TintRow& row : salon::kTintRows) {
        if (row.region != region) continue;
        // Hidden sprites take the colour too: a braid made later shows it.
        for (salon::SpriteSlot extra : row.extras)
            if (extra) (this->*extra)->setColor(colour);
    }
}
