// The salon's data: the eight hair regions, the spots the tools put the markers on, what each
// shelf button sets up, and what a cut or a tint touches. The rules in the scene's files read
// these tables; none of them names a position or a picture of its own.
#pragma once
#include <cstddef>
#include <span>

#include "engine/base.h"
#include "game/kit/kit.h"
#include "game/salon/new_hair_sallon.h"

namespace salon {

using Salon = new_hair_sallon;
using SpriteSlot = ve::Sprite* Salon::*;

enum Style { Plain = 0, Curly = 1, Straight = 2, BigRoll = 3, SmallRoll = 4, kStyles = 5 };
constexpr int kStages = 3;

// Where a marker goes, and how it is turned, when a tool or the panel places it.
struct MarkerSpot {
    int region;
    float x, y;
    float rotation = 0;
};

// What a cut of one region does to its marker, per cut (3 -> 2, 2 -> 1).
struct CutStep {
    bool parks;
    ve::Vec2 spot;
};

struct Region {
    const char* name;
    ve::Vec2 piece;  // the piece's position
    int z;
    const char* markerPicture;
    ve::Vec2 markerHome;
    bool front;  // front regions drop tufts when cut; the back pieces (3, 7) do not
    // Restyling this region at stage 1 hides the pieces of `hidesAtShort` and the one after it
    // (the tip and the back piece behind it); -1: none.
    int hidesAtShort;
    // The hair behind the head that restyling this region swaps (curled or plain); may be null.
    SpriteSlot backHair;
    const char* backPlain;
    const char* backCurled;
    // The extra roller piece that shows when this region is rolled big at stage 1; may be null.
    SpriteSlot roller;
    CutStep firstCut, secondCut;
    // The second cut of a tip hides it and its back piece (-1: none).
    int secondCutHides;
};
extern const Region kRegionTable[Salon::kRegions];

// Marker spots by tool.
extern const MarkerSpot kHomeSpots[6];          // creation, the close button, the end of a dryer use
extern const MarkerSpot kCombSpots[6];          // comb and dryer
extern const MarkerSpot kStraightenerSpots[8];  // straightener, curler, rollers
extern const MarkerSpot kBraidSpots[2];         // double and single braid
extern const MarkerSpot kScissorsSpots[8];      // every scissors move
extern const MarkerSpot kColourSpots[8];        // the colour panel

// A shelf button: its position, the flag it raises (null: none), where it puts the markers,
// whether it shows the hair again and puts the back hair home, and where it parks the
// too-short label.
struct ToolButton {
    int position;
    int Salon::*flag;
    std::span<const MarkerSpot> markers;
    bool showsHair;
    bool resetsBackHair;
    ve::Vec2 labelPark;
};
extern const ToolButton kShampooButton, kCombButton, kDryerButton, kScissorsButton, kStraightenerButton,
    kCurlerButton, kBigRollerButton, kSmallRollerButton, kDoubleBraidButton, kSingleBraidButton;

// The shelf, in order: picture and handler by position 1..11.
struct ShelfEntry {
    const char* picture;
    void (Salon::*handler)();
};
extern const ShelfEntry kShelf[Salon::kShelfItems];

// The sprites a tint of one region colours besides its piece (null: none). Rows in the order
// the tint tests the regions.
struct TintRow {
    int region;
    SpriteSlot extras[2];
};
extern const TintRow kTintRows[Salon::kRegions];

// The dryer's flutters by region: the scheduled method and whether it scales (else it tilts).
struct Flutter {
    int region;
    void (Salon::*method)(float);
    bool scales;
};
extern const Flutter kFlutters[6];

// The comb's tilt of each front region.
struct CombTilt {
    int region;
    float rotation;
};
extern const CombTilt kCombTilts[6];

// The scissors test the right side in this order and, independently, the others in this order.
extern const int kCutRight[3];
extern const int kCutOthers[5];

// The markers reach further up than their pictures; the scissors and the colour panel make the
// two back markers larger still, and closing the station gives them their start scale again.
constexpr kit::Scale kMarkerScale{.upPlus = 0.8f};
constexpr kit::Scale kLargeBackMarkerScale{.acrossPlus = 1, .upPlus = 3};

// Start tint of the hair.
constexpr ve::Rgb kStartTint{193, 133, 77};

}  // namespace salon
