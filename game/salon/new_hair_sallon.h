// The hair salon: the girl as a portrait whose hair is eight picture pieces (regions), each with
// an invisible marker that a dragged tool must overlap to act on it, a length stage (3 long .. 1
// short) and a style kind. A tool shelf along the bottom offers eleven tools: the washing
// station, comb, dryer, scissors, straightener, curler, big and small rollers, double and single
// braid, and hair colour.
//
// The class is split by concern over several files:
//   new_hair_sallon.cpp  construction in creation order, the shelf, the parked nodes
//   salon_shelf.cpp      shared steps, paging, tool buttons, close button, touch dispatch
//   salon_tables.cpp     the data: regions, pictures by region/style/stage, marker spots, colours
//   salon_washing.cpp    shampoo bottle, brush, shower, towel
//   salon_styling.cpp    straightener, curler, rollers, dryer, comb, braids
//   salon_scissors.cpp   the haircut and the falling tufts
//   salon_colour.cpp     the colour panel and tinting
#pragma once
#include "game/kit/kit.h"
#include "game/shell/ActivityLayer.h"
#include "game/shell/MenuPanel.h"

namespace ve {
class Label;
class ParticleSystem;
class Sprite;
}  // namespace ve

namespace salon {
struct ToolButton;
struct MarkerSpot;
}  // namespace salon

class new_hair_sallon : public Activity<new_hair_sallon> {
protected:
    VE_CREATABLE
    new_hair_sallon();

public:
    void build() override;

    void touchBegan(ve::Vec2 p) override;
    void touchMoved(ve::Vec2 p) override;
    void touchEnded(ve::Vec2 p) override;

    // Shelf buttons, by shelf position 1..11.
    void shampoo_method();
    void comb_method();
    void dryer_method();
    void sciccer_method();
    void strgtner_method();
    void culer_method();
    void bigrol_method();
    void smallrol_method();
    void choticomb_method();
    void singlechoticomb_method();
    void color_method();
    // Page buttons: they move the tool shelf, or the colour panel while it is open.
    void next_btn_method();
    void pre_btn_method();
    // The colour buttons of the colour panel.
    void more_color(ve::Ref* sender);
    // The end of the shampoo pour animation.
    void stop_anim();
    // The dryer's flutters, one per front region (0, 1, 2, 4, 5, 6), scheduled every 0.2 s.
    void dryer_anim1(float dt);
    void dryer_anim2(float dt);
    void dryer_anim3(float dt);
    void dryer_anim4(float dt);
    void dryer_anim5(float dt);
    void dryer_anim6(float dt);

    // One snip at touchPoint, and the two tufts a cut of a front region drops.
    void haircut();
    void hair_particals();
    // Regions 2 and 6 at stage 1 hide their tip and the back piece behind it.
    void hideShortTips();
    // All pieces shown, both braids hidden, then the short-tip rule.
    void showHair();
    // The close button of the washing station and the colour panel.
    void closeWashing();

    static constexpr int kRegions = 8;
    static constexpr int kShelfItems = 11;
    static constexpr int kColours = 23;
    // Two tufts per cut, at most two cuts in each of the six front regions.
    static constexpr int kMaxFallingHair = 24;
    static constexpr int kColourPanelTag = 200;
    static constexpr int kFoamCap = 250;
    // Below this the shower hangs where it is; the water point still follows the finger.
    static constexpr float kShowerMinY = 588;

    // ---- state ----
    int toolPage = 0;    // 1..13
    int colourPage = 0;  // 0..5
    int pagingMode = 0;  // 0: page buttons move the shelf; 100: the colour panel
    int lengthStage[kRegions] = {};  // 3 long, 2 medium, 1 short
    int styleKind[kRegions] = {};    // 0 plain, 1 curly, 2 straight, 3 big roll, 4 small roll
    int scissorsActive = 0, straightenerActive = 0, curlerActive = 0, dryerActive = 0, combActive = 0,
        doubleBraidActive = 0, singleBraidActive = 0, bigRollerActive = 0, smallRollerActive = 0;
    int colourMode = 0;
    int shampooHeld = 0, showerHeld = 0, towelHeld = 0, brushHeld = 0;
    int shampooPour = 0;  // 0 none, 1 bottle over the head, 2 poured
    int foamLevel[3] = {};  // top, right, left: the foam sprites' opacities
    int cutPoint[2] = {};   // last scissors point, window coordinates truncated
    int cutColour[3] = {};  // colour of the next tufts
    ve::Sprite* fallingHair[kMaxFallingHair] = {};
    int fallingHairCount = 0;

    // ---- nodes ----
    ve::Label* tooShortLabel = nullptr;
    ve::Sprite* background = nullptr;
    ve::ImageItem *nextPageItem = nullptr, *prevPageItem = nullptr;
    ve::Menu *nextPageMenu = nullptr, *prevPageMenu = nullptr;
    ve::Sprite* regionPiece[kRegions] = {};
    ve::Sprite* regionMarker[kRegions] = {};
    ve::Sprite *girlBody = nullptr, *openEyes = nullptr, *closedEyes = nullptr, *headOverlay = nullptr;
    ve::Sprite* closeButton = nullptr;
    ve::Sprite *eyeball = nullptr, *eyeline = nullptr, *eyebrow = nullptr, *lips = nullptr;
    ve::Sprite* shelfBoard = nullptr;
    ve::Sprite *scissorsSprite = nullptr, *straightenerSprite = nullptr, *curlerSprite = nullptr,
               *dryerSprite = nullptr, *combSprite = nullptr, *doubleBraidSprite = nullptr,
               *singleBraidSprite = nullptr, *bigRollerSprite = nullptr, *smallRollerSprite = nullptr;
    ve::Sprite* airPoint = nullptr;
    ve::Sprite *brushSprite = nullptr, *showerSprite = nullptr, *showerMarker = nullptr;
    ve::Sprite* waterSplash[4] = {};
    ve::Sprite *foamTop = nullptr, *foamRight = nullptr, *foamLeft = nullptr;
    ve::Sprite *shampooBottle = nullptr, *pourTarget = nullptr, *towelSprite = nullptr;
    ve::ParticleSystem* showerParticles = nullptr;
    ve::Sprite *rightRollerPiece = nullptr, *leftRollerPiece = nullptr;
    ve::Sprite *upRightBackHair = nullptr, *upLeftBackHair = nullptr;
    ve::Sprite *rightBraid = nullptr, *leftBraid = nullptr;
    MenuPanel* toolShelf = nullptr;
    ve::ImageItem* shelfItems[kShelfItems + 1] = {};  // by shelf position; [0] unused
    MenuPanel* colourPanel = nullptr;                 // exists while the panel is open
    ve::ImageItem* colourItems[kColours + 1] = {};    // by colour number; [0] unused

    // ---- the steps the dispatch tables name (one per tool and touch phase) ----
    void scissorsBegan(ve::Vec2 p);
    void scissorsMoved(ve::Vec2 p);
    void scissorsEnded(ve::Vec2 p);
    void closeBegan(ve::Vec2 p);
    void bottleBegan(ve::Vec2 p);
    void bottleMoved(ve::Vec2 p);
    void brushBegan(ve::Vec2 p);
    void brushMoved(ve::Vec2 p);
    void brushEnded(ve::Vec2 p);
    void showerBegan(ve::Vec2 p);
    void showerMoved(ve::Vec2 p);
    void showerEnded(ve::Vec2 p);
    void towelBegan(ve::Vec2 p);
    void towelMoved(ve::Vec2 p);
    void towelEnded(ve::Vec2 p);
    void tintBegan(ve::Vec2 p);
    void straightenerMoved(ve::Vec2 p);
    void straightenerEnded(ve::Vec2 p);
    void curlerMoved(ve::Vec2 p);
    void curlerEnded(ve::Vec2 p);
    void bigRollerMoved(ve::Vec2 p);
    void bigRollerEnded(ve::Vec2 p);
    void smallRollerMoved(ve::Vec2 p);
    void smallRollerEnded(ve::Vec2 p);
    void dryerMoved(ve::Vec2 p);
    void dryerEnded(ve::Vec2 p);
    void combMoved(ve::Vec2 p);
    void combEnded(ve::Vec2 p);
    void doubleBraidMoved(ve::Vec2 p);
    void doubleBraidEnded(ve::Vec2 p);
    void singleBraidMoved(ve::Vec2 p);
    void singleBraidEnded(ve::Vec2 p);

    // The touch-began checks that are not flags but hit tests.

    // The picture a region shows for a style and a stage (one table serves styling and cuts).
    static const char* hairPicture(int region, int style, int stage);
    // The colour of number n (1..23); null for any other n.
    static const ve::Rgb* hairColour(int n);

private:
    // Construction, in order.
    void addPageButtons();
    void addScene();
    void addToolShelf();
    void addShowerParticles();
    void declareParkedNodes();

    // Helpers shared by the tool files.
    void selectTool(const salon::ToolButton& button);
    void placeMarkers(const salon::MarkerSpot* spots, size_t n);
    template <size_t N>
    void placeMarkers(const salon::MarkerSpot (&spots)[N]) { placeMarkers(spots, N); }
    void parkMarker(int region, float x, float y);
    void setBackMarkerScale(const kit::Scale& scale);
    void turnPanel(int direction, ve::ImageItem* button);
    void closeEyes();
    void showOpenEyes();
    // The tool shelf as a kit::ToolShelf, and a tool picked from it at `position`: held, it follows
    // the finger with the shelf locked; put back, it waits in sight, parked outside the window.
    kit::ToolShelf shelf() const;
    kit::HeldTool heldTool(ve::Sprite* tool, int position) const;
    void showTooShort();
    void parkTooShort(float x, float y);
    void restyle(int region, int style);
    void styleMoved(ve::Vec2 p, ve::Sprite* tool, int position, int style);
    void styleEnded(ve::Sprite* tool, int position, int& flag);
    void flutter(int region, bool scale);
    // A braid tool in hand follows the finger with the shelf locked; refused, it shows the
    // too-short label, goes back to the shelf and is deselected.
    void takeBraidTool(ve::Sprite* tool, int position, ve::Vec2 p);
    void refuseBraid(ve::Sprite* tool, int position, int& flag);
    void cutRegion(int region);
    void tintRegion(int region, ve::Rgb colour);
    void dropTuft(ve::Vec2 from);
    void putSprite(ve::Node* n, float x, float y) const;

    PickingTap picking_;
    bool stationOpen_ = false;   // the washing station is out (its tools are in the window)
    bool tooShortShown_ = false;  // the too-short label stands at the window centre
    bool foamParked_ = false;     // the close button has sent the foam away; the station brings it back
};
