// The makeup table: the girl's face and shoulders close up, and a shelf along the bottom that
// shows either the bar of ten category buttons or the item rows of one category.
//
// Colour make-up works with a tool: tapping a lipstick, pencil, brush or eyeliner in its row puts
// the tool in hand and makes its face layer transparent; the next drag rubs the colour in
// wherever the tool's working point passes over the layer, and the end of that drag puts the
// tool back. Eye colour, earrings, necklace and hair apply at once. Every choice is written to
// the look globals, which the dress-up scene reads and hands back (restored by dressup_check).
//
// One picture on the shelf is often several rows stacked exactly on top of each other (a
// lipstick is its bottom row item plus its tinted top row item). Rows are MenuPanels, which do
// not swallow touches, so a tap reaches every row under the finger; the decorative rows carry
// blank_method. Two hidden sliding strips track every touch in the bottom 100 units and keep
// the drag guard `temp`; the order in which rows and strips enter the scene decides which item
// actions see the strips' verdict on the same touch.
//
// The class is split by concern: weddingmakeup.cpp (building, touch dispatch), _tables.cpp
// (layout, rows, categories, tools as data), _shelf.cpp (categories and paging), _tools.cpp
// (the six tools), _look.cpp (eye colour, accessories, restoring the look).
#pragma once
#include "game/kit/kit.h"
#include "game/shell/ActivityLayer.h"
#include "game/shell/MenuPanel.h"

namespace ve {
class RenderTexture;
class Sprite;
}  // namespace ve
class CCSlidingLayer;
namespace makeup {
struct ToolInfo;
}

class weddingmakeup : public Activity<weddingmakeup> {
protected:
    VE_CREATABLE
    weddingmakeup();

public:
    void build() override;

    void touchBegan(ve::Vec2 p) override;
    void touchMoved(ve::Vec2 p) override;
    void touchEnded(ve::Vec2 p) override;

    // Category buttons of the bar.
    void blush_method();
    void eyebrow_method();
    void eyeshadow_method();
    void eyelash_metohd();
    void eyes_metohd();
    void eyeliner_method();
    void lipstick_method();
    void earring_method();
    void nackless_method();
    void hair_metohd();

    // Item rows: the tapped item is the sender, its tag the item number.
    void change_lipstick(ve::Ref* item);
    void change_eyeliner(ve::Ref* item);
    void change_eyeshadow(ve::Ref* item);
    void change_eyelashes(ve::Ref* item);
    void change_blushes(ve::Ref* item);
    void change_eyebrows(ve::Ref* item);
    void change_eyes(ve::Ref* item);
    void change_earring(ve::Ref* item);
    void change_nackless(ve::Ref* item);
    void change_hair(ve::Ref* item);
    // The decorative rows' callback: does nothing.
    void blank_method(ve::Ref* item);

    // Paging buttons: scroll whatever the shelf shows by one page of 300 units.
    void pre_btn_method(ve::Ref* sender);
    void next_btn_method(ve::Ref* sender);

    // Re-applies the look handed back by the dress-up scene (dressupflag 100).
    void dressup_check();

    // ---- sizes and codes ----------------------------------------------------------------------
    static constexpr int kRowSets = 11;   // the bar and the ten categories, by code / 100
    static constexpr int kRows = 23;      // item rows
    static constexpr int kMaxItems = 31;  // tags 0..30
    static constexpr int kLashPieces = 6;
    static constexpr float kPage = 300;   // one page of the shelf, design units

    // Item rows in creation order (the index into itemRows / rowItems).
    enum Row : int {
        HairRow, EarringRow, NecklaceRow, EyeBoxRow, EyeColourRow, LipstickBottomRow, LipstickTopRow,
        LinerBottomRow, LinerMiddleRow, LinerTopRow, BlushRow, BlushPlainRow, BlushTintRow, BlushBrushRow,
        LashStickRow, LashBrushRow, BrowBottomRow, BrowTopRow, ShadowBackRow, ShadowBoxRow, ShadowFrontRow,
        ShadowStickRow, ShadowBrushRow,
    };
    // The rows before this one enter the scene before the two drag-detector strips.
    static constexpr int kFirstRowAfterStrips = LinerBottomRow;

    // ---- state --------------------------------------------------------------------------------
    int rowPages[kRowSets] = {};
    // The codes `openCategory` and `activeTool` hold (the dump shows them as numbers): the bar
    // or the category whose rows show, and the tool in hand.
    enum CategoryCode : int {
        kBarShown = 0, kHairs = 100, kEarrings = 200, kNecklaces = 300, kEyeColours = 400, kLipsticks = 500,
        kLiners = 600, kBlushes = 700, kLashes = 800, kBrows = 900, kShadows = 1000,
    };
    enum ToolCode : int {
        kNoTool = 0, kLipstick = 10, kBrowPencil = 30, kShadowBrush = 40, kLinerPen = 50, kBlushBrush = 60,
        kLashBrush = 70,
    };
    static constexpr int kToolCount = 6;
    // A category's rows and page index are at code / kCategoryStep.
    static constexpr int kCategoryStep = 100;
    int openCategory = kBarShown;
    int activeTool = kNoTool;
    int lipstickChoice = 0, linerChoice = 0, blushChoice = 0, lashChoice = 0, browChoice = 0, shadowChoice = 0;
    int lashColour[3] = {0, 0, 0};
    // touchPoint at the last moved event (the eyebrow pencil and the blush look at it), and
    // whether a moved event has come at all in this visit: before the first one there is no drag
    // to guard against, so the pencil and the blush answer their first tap.
    ve::Vec2 lastDragPoint;
    bool dragSeen = false;

    // ---- the face -----------------------------------------------------------------------------
    ve::Sprite *background = nullptr, *bodySprite = nullptr, *browBase = nullptr, *eyeBack = nullptr,
               *irisSprite = nullptr, *linerBase = nullptr, *shadowBase = nullptr, *lipsBase = nullptr;
    ve::Sprite* lashPiecesLeft[kLashPieces] = {};
    ve::Sprite* lashPiecesRight[kLashPieces] = {};
    ve::Sprite *lipstickLayer = nullptr, *lipShineLayer = nullptr, *browLayer = nullptr, *blushLayer = nullptr,
               *shadowLayer = nullptr, *shadowLayer2 = nullptr, *linerLayer = nullptr;
    ve::Sprite *hairSprite = nullptr, *earringSprite = nullptr, *necklaceSprite = nullptr, *dressSprite = nullptr;
    ve::Sprite *closeMark = nullptr, *shelfSprite = nullptr;
    ve::RenderTexture* faceSnapshot = nullptr;

    // ---- tools (parked while not in hand) -----------------------------------------------------
    ve::Sprite *lipstickBody = nullptr, *lipstickTip = nullptr, *browPencilTip = nullptr, *browPencilBody = nullptr,
               *shadowBrushTip = nullptr, *shadowBrushStick = nullptr, *linerBottom = nullptr, *linerTop = nullptr,
               *linerMiddle = nullptr, *blushBrush = nullptr, *lashStick = nullptr, *lashBrush = nullptr;
    ve::Sprite* lashHitBox = nullptr;

    // ---- the shelf ----------------------------------------------------------------------------
    MenuPanel* categoryBar = nullptr;
    ve::ImageItem *blushButton = nullptr, *eyebrowButton = nullptr, *eyeshadowButton = nullptr,
                  *eyelashButton = nullptr, *eyeColourButton = nullptr, *eyelinerButton = nullptr,
                  *lipstickButton = nullptr, *earringButton = nullptr, *necklaceButton = nullptr,
                  *hairButton = nullptr;
    MenuPanel* itemRows[kRows] = {};
    // The items of each row by tag (the eye boxes, which have no tags, by position).
    ve::ImageItem* rowItems[kRows][kMaxItems] = {};
    CCSlidingLayer* dragStrips[2] = {};
    ve::ImageItem *nextPageItem = nullptr, *prevPageItem = nullptr;
    ve::Menu *nextPageMenu = nullptr, *prevPageMenu = nullptr;

private:
    void buildFace();
    void buildCategoryBar();
    void buildTools();
    void buildRows();
    void buildRow(int r);
    void buildDragStrip(int i);
    void buildSnapshot();
    void buildPagingButtons();

    // Categories and paging (weddingmakeup_shelf.cpp).
    void openCategoryOf(int code);
    void parkAllRows();
    void closeCategory();
    void turnShelfPage(ve::Ref* sender, int step);

    // Tools (weddingmakeup_tools.cpp): the tool in hand follows the finger; a colour tool rubs its
    // layer, the lash brush recolours the lash pieces it touches.
    static const kit::DragTool<weddingmakeup> kToolDispatch[kToolCount];
    void follow(const makeup::ToolInfo& tool, ve::Vec2 p);
    template <int Code>
    void rub(ve::Vec2 p);
    void brushLashes(ve::Vec2 p);
    void putToolBack(ve::Vec2 p);
    // Where a tool sprite waits while not in hand.
    ve::Vec2 homeOf(const ve::Sprite* s);
    // A pick while the same tool is still in hand: the item picked before goes back into its rows.
    void returnEarlierPick(int code);

    // Items of a row.
    ve::ImageItem* itemOf(int r, int tag) const;
    // Hides the item (and makes it untouchable with `untouchable`).
    void hideItem(int r, int tag, bool untouchable);
    void showItem(int r, int tag);
    // Shows the items with tags 0..upTo (touchable again with `touchable`).
    void showItems(int r, int upTo, bool touchable);

    PickingTap picking;
};
