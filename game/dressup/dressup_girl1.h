// The dress-up wardrobe: the chosen girl full length, wearing the face look carried over from the
// makeup table (blush, eye lens, eyelashes, eyeliner, eyebrows, eyeshadow, lipstick) and the
// outfit chosen so far, beside a wardrobe column on the right. The main column holds the seven
// category buttons; pressing one swaps it for that category's column of items, and the close mark
// brings the main column back. The up and down arrows page whichever column is showing.
//
// Dress, hair, earrings and necklace choices are written to the look globals so they survive the
// scene; bracelets, shoes and goggles live only while the scene does.
#pragma once
#include "game/kit/kit.h"
#include "game/shell/ActivityLayer.h"
#include "game/shell/MenuPanel.h"

namespace ve {
class Sprite;
}  // namespace ve

class dressup_girl1 : public Activity<dressup_girl1> {
protected:
    VE_CREATABLE
    dressup_girl1();

public:
    void build() override;

    // A touch on the close mark brings the main column back.
    void touchBegan(ve::Vec2 p) override;

    // Builds the main column and the seven category columns (called once, at the end of creation).
    void createSlidingLayer();
    // The category buttons of the main column (tags 201..207).
    void mainPanelAction(ve::Ref* item);
    // The items of the seven category columns; each ignores the tap unless the drag guard is 1.
    void braceleteAction(ve::Ref* item);
    void dressAction(ve::Ref* item);
    void earringAction(ve::Ref* item);
    void hairAction(ve::Ref* item);
    void nacklesAction(ve::Ref* item);
    void shooseAction(ve::Ref* item);
    void googlesAction(ve::Ref* item);
    // The arrows: down ("btndown.png") and up ("btnup.png").
    void pre_btn_method(ve::Ref* sender);
    void next_btn_method(ve::Ref* sender);

    // Column slots, in the order of pageCounters: the main column, then bracelets, dresses,
    // earrings, hair, necklaces, shoes and goggles. A category's slot is its code / 100.
    static constexpr int kColumns = 8;
    static constexpr int kMaxItems = 20;
    // Where a piece or a column waits while it is not in use.
    static constexpr ve::Vec2 kParked{10000, 10000};

    // 0 while the main column shows, else the open category's code (100 bracelets .. 700 goggles).
    int wardrobeCategory = 0;
    int pageCounters[kColumns] = {};

    // The girl, drawn in this order.
    ve::Sprite *background = nullptr, *bodySprite = nullptr, *eyesSprite = nullptr, *eyeLensSprite = nullptr,
               *blushSprite = nullptr, *eyelashSprite = nullptr, *eyelinerSprite = nullptr,
               *eyebrowsSprite = nullptr, *eyeshadowSprite = nullptr, *naturalLipsSprite = nullptr,
               *lipHighlightSprite = nullptr, *lipstickSprite = nullptr;
    ve::Sprite* wardrobeFrame = nullptr;
    // Outfit pieces: full-screen pictures laid over the girl, parked while not worn.
    ve::Sprite *dressSprite = nullptr, *hairSprite = nullptr, *braceletSprite = nullptr, *earringSprite = nullptr,
               *gogglesSprite = nullptr, *shoesSprite = nullptr, *necklaceSprite = nullptr;
    ve::Sprite* wardrobeCloseMark = nullptr;

    ve::ImageItem *upArrowItem = nullptr, *downArrowItem = nullptr;
    ve::Menu *upArrowMenu = nullptr, *downArrowMenu = nullptr;

    MenuPanel *mainColumn = nullptr, *braceletColumn = nullptr, *dressColumn = nullptr, *earringColumn = nullptr,
              *hairColumn = nullptr, *necklaceColumn = nullptr, *shoeColumn = nullptr, *gogglesColumn = nullptr;
    // The items of each column by slot, in tag order (shown as e.g. `dressColumn[2004]`).
    ve::ImageItem* columnItems[kColumns][kMaxItems] = {};

private:
    void buildGirl();
    void addArrows(int z);
    void applyFaceLook();
    void wearChosenOutfit();
    // Registers the columns and their items as fields, and which column may be in the window.
    void nameWardrobe();
    void buildColumn(int slot);
    // Puts the main column back and parks every category column and the close mark.
    void closeWardrobe();
    void chooseItem(int slot, ve::Ref* item);
    void page(int step);
};
