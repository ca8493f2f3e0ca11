// The wardrobe of the dress-up scene: the main column of category buttons, the seven category
// columns of items that dress the girl, the arrows that page the column showing and the close
// mark that brings the main column back.
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/sprite.h"
#include "game/dressup/dressup_girl1.h"
#include "game/shell/globals.h"

namespace {

using Girl = dressup_girl1;
using kit::member;

// Column slots: the main column, then the categories (slot = code / 100).
enum ColumnSlot { kMain, kBracelets, kDresses, kEarrings, kHair, kNecklaces, kShoes, kGoggles };

// One column: the main column or a category.
struct ColumnSpec {
    const char* field;
    MenuPanel* Girl::*column;
    const char* picture;  // numbered by the item's picture number
    int firstNumber, lastNumber;
    int tagBase;  // tag = tagBase + picture number
    void (Girl::*action)(ve::Ref*);
    float gap;  // x window height / 768
    int heightFactor;
    int measuredItem;   // the item whose size gives the content size
    float startYBase;   // opened at this x window width / 1024
    int pageLimit;      // -1: the arrows do nothing
    int z;
    ve::Vec2 parked;    // where it waits while closed (the main column: where it stands)
};

const ColumnSpec kColumnSpecs[Girl::kColumns] = {
    {"mainColumn", &Girl::mainColumn, "mainpanel_%d.png", 1, 7, 200, &Girl::mainPanelAction, 3, 6, 0, 0, 6, 13,
     {690, 0}},
    {"braceletColumn", &Girl::braceletColumn, "dressup_bracelate_boxsize_%d.png", 0, 10, 1000,
     &Girl::braceleteAction, 5, 10, 1, -300, 6, 13, Girl::kParked},
    {"dressColumn", &Girl::dressColumn, "dressup_dressup_boxsize_%d.png", 1, 10, 2000, &Girl::dressAction, 3, 10, 0,
     -300, 5, 13, Girl::kParked},
    {"earringColumn", &Girl::earringColumn, "dressup_earring_boxsize_%d.png", 0, 10, 3000, &Girl::earringAction, 3,
     10, 1, -600, 5, 130, Girl::kParked},
    {"hairColumn", &Girl::hairColumn, "dressup_hair_boxsize_%d.png", 1, 20, 4000, &Girl::hairAction, 3, 21, 0, -1500,
     12, 13, Girl::kParked},
    {"necklaceColumn", &Girl::necklaceColumn, "dressup_nackles_boxsize_%d.png", 0, 10, 5000, &Girl::nacklesAction, 3,
     10, 1, -200, 5, 13, {10000, 1000}},
    {"shoeColumn", &Girl::shoeColumn, "dressup_shoose_boxsize_%d.png", 0, 10, 6000, &Girl::shooseAction, 3, 15, 1,
     150, 5, 13, Girl::kParked},
    {"gogglesColumn", &Girl::gogglesColumn, "dressup_google_boxsize_%d.png", 0, 10, 7000, &Girl::googlesAction, 5, 13,
     1, 600, -1, 13, Girl::kParked},
};

constexpr float kColumnX = 690;
constexpr ve::Vec2 kCloseMarkOpen{590, 538};
// How far one press of an arrow moves a column, x window width / 768.
constexpr float kPageStep = 300;

// What an item of a category puts on the girl (by slot; slot 0, the main column, has none).
struct OutfitSpec {
    kit::Slot<Girl> piece;
    const char* picture;
    int noneTag;    // the item that takes the piece off; -1 when the category has none
    int* id;        // the look global that records the choice; null when nothing records it
    ve::Vec2 worn;  // where the full-screen picture stands on the girl
    // The piece waits parked until worn, so one the globals name is moved onto the girl when the
    // scene is built; the others keep the spot of their layout row until a choice made here.
    bool parkedUntilWorn;
};
const OutfitSpec kOutfits[Girl::kColumns] = {
    {nullptr, nullptr, -1, nullptr, {}, false},
    {member<&Girl::braceletSprite>, "dressup_char_bracelate_%d.png", 1000, nullptr, {384, 512}, true},
    {member<&Girl::dressSprite>, "dressup_char_dress_%d.png", -1, &dress_id, {384, 512}, false},
    {member<&Girl::earringSprite>, "dressup_char_earrings_%d.png", 3000, &earring_id, {384, 512}, true},
    {member<&Girl::hairSprite>, "dressup_char_hair_%d.png", -1, &hair_id, {384, 512}, false},
    {member<&Girl::necklaceSprite>, "dressup_char_nackless_%d.png", 5000, &nackless_id, {384, 512}, true},
    {member<&Girl::shoesSprite>, "dressup_char_shoose_%d.png", 6000, nullptr, {384, 512}, true},
    {member<&Girl::gogglesSprite>, "dressup_char_google_%d.png", 7000, nullptr, {386, 503}, true},
};

// The pieces the globals may already name when the scene is built, in the order they are put on.
constexpr ColumnSlot kWornAtStart[] = {kDresses, kHair, kEarrings, kNecklaces};

int slotOfCategory(int code) {
    return code >= 0 && code <= 700 && code % 100 == 0 ? code / 100 : -1;
}

}  // namespace

void dressup_girl1::nameWardrobe() {
    for (int slot = 0; slot < kColumns; ++slot) {
        const ColumnSpec& c = kColumnSpecs[slot];
        field(c.field, this->*c.column);
        for (int n = c.firstNumber; n <= c.lastNumber; ++n)
            field(kit::indexed(c.field, c.tagBase + n), columnItems[slot][n - c.firstNumber]);
    }
    // What the runner's monkey may find inside the window: the close mark and the columns only
    // while their category is open (the main column while none is).
    parks("wardrobeCloseMark", [this] { return wardrobeCategory != 0; });
    for (int slot = 0; slot < kColumns; ++slot)
        parks(kColumnSpecs[slot].field, [this, slot] { return wardrobeCategory == slot * 100; });
}

void dressup_girl1::wearChosenOutfit() {
    for (ColumnSlot slot : kWornAtStart) {
        const OutfitSpec& o = kOutfits[slot];
        if (*o.id < 1) continue;
        ve::Sprite* s = o.piece(*this);
        kit::swapPicture(s, kit::numbered(o.picture, *o.id));
        if (o.parkedUntilWorn) s->setPosition(at(o.worn.x, o.worn.y));
    }
}

// ---- columns ----------------------------------------------------------------------------------

void dressup_girl1::createSlidingLayer() {
    for (int slot = 0; slot < kColumns; ++slot) buildColumn(slot);
}

void dressup_girl1::buildColumn(int slot) {
    const ColumnSpec& c = kColumnSpecs[slot];
    std::vector<ve::MenuItem*> items;
    for (int n = c.firstNumber; n <= c.lastNumber; ++n) {
        const std::string picture = kit::numbered(c.picture, n);
        auto* item = scaled(ve::ImageItem::create(picture, picture, [this, action = c.action](ve::Ref* s) {
            (this->*action)(s);
        }));
        item->setTag(c.tagBase + n);
        columnItems[slot][n - c.firstNumber] = item;
        items.push_back(item);
    }
    MenuPanel* panel = MenuPanel::createWithItems(&items);
    if (!panel) return;
    panel->arrangeInColumn(c.gap * winSize.height / 768.f);
    const ve::Size measured = items[size_t(c.measuredItem)]->getContentSize();
    panel->setContentSize({measured.width * scaleX, (measured.height + 40) * float(c.heightFactor) * scaleY});
    addChild(panel, c.z);
    panel->setPosition(at(c.parked.x, c.parked.y));
    this->*c.column = panel;
}

void dressup_girl1::mainPanelAction(ve::Ref* item) {
    if (temp != 1) return;
    auto* button = dynamic_cast<ve::Node*>(item);
    if (!button) return;
    const int slot = button->getTag() - 200;
    if (slot < 1 || slot >= kColumns) return;
    const ColumnSpec& c = kColumnSpecs[slot];
    wardrobeCategory = slot * 100;
    wardrobeCloseMark->setPosition(at(kCloseMarkOpen.x, kCloseMarkOpen.y));
    // A page move still running would carry the column back into the window after parking.
    mainColumn->stopAllActions();
    mainColumn->setPosition(slot == kBracelets ? at(kParked.x, kParked.y) : at(10000, 1000));
    (this->*c.column)->setPosition({at(kColumnX, 0).x, c.startYBase * winSize.width / 1024.f});
}

void dressup_girl1::chooseItem(int slot, ve::Ref* item) {
    if (temp != 1) return;
    auto* button = dynamic_cast<ve::Node*>(item);
    if (!button) return;
    const OutfitSpec& o = kOutfits[slot];
    const int tag = button->getTag();
    ve::Sprite* piece = o.piece(*this);
    if (tag == o.noneTag) {
        piece->setPosition(at(kParked.x, kParked.y));
        return;
    }
    const int number = tag - kColumnSpecs[slot].tagBase;
    if (o.id) *o.id = number;
    piece->setPosition(at(o.worn.x, o.worn.y));
    kit::swapPicture(piece, kit::numbered(o.picture, number));
}

void dressup_girl1::braceleteAction(ve::Ref* item) { chooseItem(kBracelets, item); }
void dressup_girl1::dressAction(ve::Ref* item) { chooseItem(kDresses, item); }
void dressup_girl1::earringAction(ve::Ref* item) { chooseItem(kEarrings, item); }
void dressup_girl1::hairAction(ve::Ref* item) { chooseItem(kHair, item); }
void dressup_girl1::nacklesAction(ve::Ref* item) { chooseItem(kNecklaces, item); }
void dressup_girl1::shooseAction(ve::Ref* item) { chooseItem(kShoes, item); }
void dressup_girl1::googlesAction(ve::Ref* item) { chooseItem(kGoggles, item); }

// ---- arrows and the close mark ----------------------------------------------------------------

void dressup_girl1::next_btn_method(ve::Ref*) { page(+1); }
void dressup_girl1::pre_btn_method(ve::Ref*) { page(-1); }

void dressup_girl1::page(int step) {
    const int slot = slotOfCategory(wardrobeCategory);
    if (slot < 0) return;
    const ColumnSpec& c = kColumnSpecs[slot];
    if (c.pageLimit < 0) return;
    // The arrows never pulse. A press during a running move starts from where the column is now;
    // the earlier move goes on.
    const kit::PageRule rule{0, c.pageLimit, kit::When::Never};
    kit::pressPage(pageCounters[slot], step, rule, nullptr, 1, {this->*c.column}, {0, kPageStep * winSize.width / 768.f});
}

void dressup_girl1::closeWardrobe() {
    wardrobeCategory = 0;
    pageCounters[kMain] = 0;
    pageCounters[kDresses] = 0;
    mainColumn->stopAllActions();
    mainColumn->setPosition(at(kColumnX, 0));
    wardrobeCloseMark->setPosition(at(kParked.x, kParked.y));
    for (int slot = kBracelets; slot < kColumns; ++slot) {
        MenuPanel* column = this->*kColumnSpecs[slot].column;
        // Parked for good: a page move still running would bring it back over the main column.
        column->stopAllActions();
        column->setPosition(at(kParked.x, kParked.y));
    }
}
