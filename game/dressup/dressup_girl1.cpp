#include "game/dressup/dressup_girl1.h"

#include <climits>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "game/shell/GoogleAnalytics.h"
#include "game/shell/globals.h"
#include "game/shell/host.h"

namespace {

using Girl = dressup_girl1;

const SettingsMenuConfig kSettings{{"menu_menu.png", SceneId::GirlSelection, LookStep::ResetLook},
     {"menu_bath.png", SceneId::Bath},
     {"menu_hairspa.png", SceneId::Salon, LookStep::ResetLook},
     {"makeup.png", SceneId::Makeup, LookStep::DressupFlag100},
     {"menu_makeover.png", SceneId::Facial, LookStep::ResetLook},
     0.1f, false};

std::string numbered(const char* pattern, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// ---- the girl ---------------------------------------------------------------------------------

struct GirlPictures {
    const char* body;
    const char* eyes;
};
// By girlid 1..4 (the file names do not follow the girl numbers).
const GirlPictures kGirls[] = {
    {"dressup_character_three.png", "dressup_eyes_char_1.png"},
    {"dressup_character_two.png", "dressup_eyes_char_2.png"},
    {"dressup_character_one.png", "dressup_eyes_char_3.png"},
    {"dressup_character_Four.png", "dressup_eyes_char_4.png"},
};

const GirlPictures* girlPictures() {
    return girlid >= 1 && girlid <= 4 ? &kGirls[girlid - 1] : nullptr;
}

// The layers of the girl and the wardrobe frame, in drawing order. The arrows sit between the
// eyes and the eye lens because that is where they join the layer (their z puts them on top
// anyway); body, eyes and blush exist only under the condition of their row.
enum class Row { Sprite, Body, Eyes, Blush, Arrows };

struct LayerRow {
    Row kind;
    ve::Sprite* Girl::*sprite;
    const char* picture;  // body and eyes: by girl
    float x, y;
    int z;
    bool hidden = false;
    bool black = false;  // tinted black before the look is applied
};

const LayerRow kLayout[] = {
    {Row::Sprite, &Girl::background, "bg_dressup.png", 384, 512, 0},
    {Row::Body, &Girl::bodySprite, nullptr, 384, 512, 0},
    {Row::Eyes, &Girl::eyesSprite, nullptr, 377, 882, 0},
    {Row::Arrows, nullptr, nullptr, 0, 0, 100},
    {Row::Sprite, &Girl::eyeLensSprite, "dressup_eyelance_new.png", 377, 881, 0},
    {Row::Blush, &Girl::blushSprite, "dressupblush.png", 378, 854, 0},
    {Row::Sprite, &Girl::eyelashSprite, "dressup_eyelash_grayscale.png", 377, 882, 0, false, true},
    {Row::Sprite, &Girl::eyelinerSprite, "dressup_eye_border_new.png", 377, 882, 0, false, true},
    {Row::Sprite, &Girl::eyebrowsSprite, "wedding_full_eyebrow_ipad.png", 378, 895, 0},
    {Row::Sprite, &Girl::eyeshadowSprite, "dressup_eyeshadow_new.png", 377, 883, 0, true},
    {Row::Sprite, &Girl::naturalLipsSprite, "wedding_full_lips_ipad.png", 377, 841, 0},
    {Row::Sprite, &Girl::lipHighlightSprite, "dressup_lips_white.png", 377, 841, 0},
    {Row::Sprite, &Girl::lipstickSprite, "dressuplips_gray_ipad.png", 377, 841, 0, true},
    {Row::Sprite, &Girl::wardrobeFrame, "side_box_ipad.png", 687, 511, 10},
    {Row::Sprite, &Girl::dressSprite, "dressup_char_dress_1.png", 384, 512, 0},
    {Row::Sprite, &Girl::hairSprite, "dressup_char_hair_1.png", 386, 507, 0},
    {Row::Sprite, &Girl::braceletSprite, "dressup_char_bracelate_1.png", Girl::kParked.x, Girl::kParked.y, 0},
    {Row::Sprite, &Girl::earringSprite, "dressup_char_earrings_1.png", Girl::kParked.x, Girl::kParked.y, 0},
    {Row::Sprite, &Girl::gogglesSprite, "dressup_char_google_1.png", Girl::kParked.x, Girl::kParked.y, 0},
    {Row::Sprite, &Girl::shoesSprite, "dressup_char_shoose_1.png", Girl::kParked.x, Girl::kParked.y, 0},
    {Row::Sprite, &Girl::necklaceSprite, "dressup_char_nackless_1.png", Girl::kParked.x, Girl::kParked.y, 0},
};

// Field names of the sprites that always exist (body, eyes and blush are named when created).
struct NamedSprite {
    const char* name;
    ve::Sprite* Girl::*sprite;
};
const NamedSprite kSpriteFields[] = {
    {"background", &Girl::background},
    {"eyeLensSprite", &Girl::eyeLensSprite},
    {"eyelashSprite", &Girl::eyelashSprite},
    {"eyelinerSprite", &Girl::eyelinerSprite},
    {"eyebrowsSprite", &Girl::eyebrowsSprite},
    {"eyeshadowSprite", &Girl::eyeshadowSprite},
    {"naturalLipsSprite", &Girl::naturalLipsSprite},
    {"lipHighlightSprite", &Girl::lipHighlightSprite},
    {"lipstickSprite", &Girl::lipstickSprite},
    {"wardrobeFrame", &Girl::wardrobeFrame},
    {"dressSprite", &Girl::dressSprite},
    {"hairSprite", &Girl::hairSprite},
    {"braceletSprite", &Girl::braceletSprite},
    {"earringSprite", &Girl::earringSprite},
    {"gogglesSprite", &Girl::gogglesSprite},
    {"shoesSprite", &Girl::shoesSprite},
    {"necklaceSprite", &Girl::necklaceSprite},
    {"wardrobeCloseMark", &Girl::wardrobeCloseMark},
};

// ---- colour tables ----------------------------------------------------------------------------
// These differ from the makeup palettes in a few entries on purpose (blush 3 and 30, eyebrow 23).

using C = ve::Rgb;

const C kBlush[] = {  // entries 1..30
    {255, 182, 193}, {252, 138, 195}, {255, 204, 184}, {253, 157, 122}, {255, 196, 88},  {255, 235, 128},
    {252, 247, 186}, {230, 230, 250}, {238, 172, 236}, {219, 194, 244}, {198, 151, 198}, {172, 160, 242},
    {217, 246, 173}, {156, 236, 192}, {90, 214, 207},  {170, 255, 255}, {135, 206, 235}, {181, 181, 214},
    {255, 235, 205}, {231, 220, 207}, {224, 193, 193}, {203, 192, 164}, {210, 131, 131}, {185, 149, 149},
    {110, 136, 136}, {194, 213, 213}, {204, 244, 232}, {121, 184, 165}, {165, 191, 163}, {218, 231, 190},
};
const C kEyeColours[] = {  // entries 0..29: eye lens, eyelashes, eyeliner
    {255, 241, 98},  {137, 190, 72},  {149, 157, 46}, {151, 215, 225}, {0, 158, 161},   {2, 77, 116},
    {168, 214, 240}, {105, 187, 235}, {108, 90, 166}, {98, 68, 132},   {209, 190, 220}, {229, 98, 166},
    {248, 186, 199}, {253, 186, 118}, {249, 178, 150}, {140, 40, 76},  {232, 88, 53},   {226, 70, 47},
    {111, 76, 34},   {101, 111, 123}, {227, 207, 157}, {192, 135, 144}, {247, 164, 182}, {179, 2, 110},
    {216, 61, 118},  {212, 0, 89},    {212, 119, 129}, {155, 0, 71},   {157, 17, 46},   {224, 0, 55},
};
const C kEyebrows[] = {  // entries 1..30
    {165, 70, 201},  {63, 37, 22},    {34, 21, 12},    {62, 48, 21},   {51, 29, 16},    {48, 23, 10},
    {41, 36, 7},     {55, 48, 22},    {59, 45, 16},    {55, 47, 24},   {95, 82, 74},    {77, 67, 58},
    {103, 72, 41},   {41, 2, 7},      {43, 48, 7},     {74, 30, 29},   {241, 193, 165}, {228, 184, 137},
    {140, 80, 133},  {182, 158, 224}, {188, 217, 229}, {0, 64, 82},    {0, 64, 82},     {1, 164, 227},
    {106, 207, 193}, {126, 197, 42},  {187, 227, 125}, {193, 64, 79},  {196, 157, 99},  {224, 0, 55},
};
const C kEyeshadow[] = {  // entries 1..29
    {230, 221, 204}, {235, 209, 160}, {234, 199, 169}, {204, 170, 142}, {221, 170, 158}, {229, 183, 209},
    {185, 172, 156}, {190, 188, 185}, {232, 167, 139}, {194, 143, 93},  {147, 110, 78},  {111, 89, 31},
    {139, 127, 109}, {113, 122, 86},  {219, 215, 137}, {237, 242, 158}, {159, 117, 118}, {105, 79, 81},
    {137, 130, 167}, {131, 182, 199}, {144, 221, 255}, {130, 180, 243}, {155, 230, 217}, {194, 202, 168},
    {186, 183, 88},  {198, 217, 132}, {179, 218, 165}, {134, 181, 135}, {208, 202, 255},
};
const C kLipstick[] = {  // entries 1..29
    {176, 23, 31},   {238, 58, 140},  {221, 160, 221}, {113, 198, 113}, {255, 193, 193}, {139, 58, 58},
    {128, 0, 0},     {205, 179, 139}, {255, 187, 255}, {238, 121, 159}, {198, 113, 113}, {142, 56, 142},
    {178, 34, 34},   {139, 119, 101}, {123, 104, 238}, {205, 96, 144},  {255, 225, 255}, {240, 230, 140},
    {205, 145, 158}, {139, 71, 137},  {105, 89, 205},  {233, 150, 122}, {240, 128, 128}, {255, 68, 68},
    {128, 0, 128},   {128, 128, 0},   {139, 71, 137},  {224, 102, 255}, {83, 134, 139},
};

struct ColourTable {
    int first;  // number of the first entry
    std::span<const C> colours;
    const C* entry(int n) const {
        int i = n - first;
        return i >= 0 && i < int(colours.size()) ? &colours[size_t(i)] : nullptr;
    }
};
const ColourTable kBlushTable{1, kBlush}, kEyeTable{0, kEyeColours}, kEyebrowTable{1, kEyebrows},
    kEyeshadowTable{1, kEyeshadow}, kLipstickTable{1, kLipstick};

// One face-look rule: from `activeFrom` on, the sprite swaps to `activePicture` and/or is shown;
// ids tintFrom..tintTo take the colour of table entry id - entryShift; every other id leaves
// the sprite's colour as it is.
struct FaceRule {
    ve::Sprite* Girl::*sprite;
    int* id;
    int activeFrom;
    const char* activePicture;
    bool showWhenActive;
    int tintFrom, tintTo;
    const ColourTable* table;
    int entryShift;
};
constexpr int kNever = INT_MAX;
const FaceRule kFaceRules[] = {
    {&Girl::blushSprite, &blush_id, kNever, nullptr, false, 1, 30, &kBlushTable, 0},
    {&Girl::eyeLensSprite, &eyelance_id, 0, "dressup_eyelance__grayscale_new.png", false, 0, 29, &kEyeTable, 0},
    {&Girl::eyelashSprite, &eyelesh_id, kNever, nullptr, false, 1, 30, &kEyeTable, 1},
    {&Girl::eyelinerSprite, &eyeborder_id, kNever, nullptr, false, 1, 30, &kEyeTable, 1},
    {&Girl::eyebrowsSprite, &eyebro_id, 1, "dressup_gray_eyebrow.png", false, 1, 30, &kEyebrowTable, 0},
    {&Girl::eyeshadowSprite, &eyeshadow_id, 1, nullptr, true, 1, 29, &kEyeshadowTable, 0},
    // The natural lips are always shown, so showing the lipstick is all this rule adds.
    {&Girl::lipstickSprite, &lips_id, 1, nullptr, true, 1, 29, &kLipstickTable, 0},
};

// ---- the wardrobe -----------------------------------------------------------------------------

// One column: the main column (slot 0) or a category (slot = code / 100).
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

// What an item of a category puts on the girl (by slot; slot 0, the main column, has none).
struct OutfitSpec {
    ve::Sprite* Girl::*sprite;
    const char* picture;
    int noneTag;   // the item that takes the piece off; -1 when the category has none
    int* id;       // the look global that records the choice; null when nothing records it
    ve::Vec2 worn; // where the full-screen picture stands on the girl
};
const OutfitSpec kOutfits[Girl::kColumns] = {
    {nullptr, nullptr, -1, nullptr, {}},
    {&Girl::braceletSprite, "dressup_char_bracelate_%d.png", 1000, nullptr, {384, 512}},
    {&Girl::dressSprite, "dressup_char_dress_%d.png", -1, &dress_id, {384, 512}},
    {&Girl::earringSprite, "dressup_char_earrings_%d.png", 3000, &earring_id, {384, 512}},
    {&Girl::hairSprite, "dressup_char_hair_%d.png", -1, &hair_id, {384, 512}},
    {&Girl::necklaceSprite, "dressup_char_nackless_%d.png", 5000, &nackless_id, {384, 512}},
    {&Girl::shoesSprite, "dressup_char_shoose_%d.png", 6000, nullptr, {384, 512}},
    {&Girl::gogglesSprite, "dressup_char_google_%d.png", 7000, nullptr, {386, 503}},
};

// The pieces the globals already name when the scene is built; the sprite keeps the position of
// its layout row unless `move` is set (pieces that start parked).
struct WornAtStart {
    ve::Sprite* Girl::*sprite;
    int* id;
    const char* picture;
    bool move;
};
const WornAtStart kWornAtStart[] = {
    {&Girl::dressSprite, &dress_id, "dressup_char_dress_%d.png", false},
    {&Girl::hairSprite, &hair_id, "dressup_char_hair_%d.png", false},
    {&Girl::earringSprite, &earring_id, "dressup_char_earrings_%d.png", true},
    {&Girl::necklaceSprite, &nackless_id, "dressup_char_nackless_%d.png", true},
};

int slotOfCategory(int code) {
    return code >= 0 && code <= 700 && code % 100 == 0 ? code / 100 : -1;
}

// Swaps the picture only: position, scale and z stay.
void swapPicture(ve::Sprite* s, const std::string& file) {
    if (ve::Texture* t = ve::TextureCache::instance().load(file)) s->setTexture(t);
}

}  // namespace

ve::Scene* dressup_girl1::scene() { return ve::sceneWith<dressup_girl1>(); }

dressup_girl1* dressup_girl1::create() { return createGameLayer<dressup_girl1>(); }

dressup_girl1::dressup_girl1() : ActivityLayer("dressup_girl1", kSettings) {
    field("wardrobeCategory", wardrobeCategory);
    field("pageCounters", pageCounters);
    for (const auto& s : kSpriteFields) field(s.name, this->*s.sprite);
    field("upArrowItem", upArrowItem);
    field("upArrowMenu", upArrowMenu);
    field("downArrowItem", downArrowItem);
    field("downArrowMenu", downArrowMenu);
    for (int slot = 0; slot < kColumns; ++slot) {
        const ColumnSpec& c = kColumnSpecs[slot];
        field(c.field, this->*c.column);
        for (int n = c.firstNumber; n <= c.lastNumber; ++n)
            field(std::string(c.field) + "[" + std::to_string(c.tagBase + n) + "]",
                  columnItems[slot][n - c.firstNumber]);
    }
    // What the runner's monkey may find inside the window: the close mark and the columns only
    // while their category is open (the main column while none is).
    parks("wardrobeCloseMark", [this] { return wardrobeCategory != 0; });
    for (int slot = 0; slot < kColumns; ++slot)
        parks(kColumnSpecs[slot].field, [this, slot] { return wardrobeCategory == slot * 100; });
}

bool dressup_girl1::init() {
    if (!ActivityLayer::init()) return false;
    mainScreenFalse();
    setBackKeyInput(true);
    for (int& c : pageCounters) c = 0;
    wardrobeCategory = 0;
    menuState = 1;
    readWinSize();
    setTouchInput(true);
    buildGirl();
    buildSettingsMenu();
    wardrobeCloseMark = makeLayer("dressup_closebtn.png", kParked.x, kParked.y, 0);
    createSlidingLayer();
    reportScreenView(this, "Dressup_girl1");
    return true;
}

ve::Sprite* dressup_girl1::makeLayer(const char* picture, float x, float y, int z) {
    return scaled(addSprite(picture, x, y, z));
}

void dressup_girl1::buildGirl() {
    const GirlPictures* girl = girlPictures();
    for (const LayerRow& row : kLayout) {
        switch (row.kind) {
            case Row::Body:
                if (!girl) continue;
                this->*row.sprite = makeLayer(girl->body, row.x, row.y, row.z);
                field("bodySprite", bodySprite);
                continue;
            case Row::Eyes:
                if (!girl) continue;
                this->*row.sprite = makeLayer(girl->eyes, row.x, row.y, row.z);
                field("eyesSprite", eyesSprite);
                continue;
            case Row::Blush:
                if (blush_id == 0) continue;
                this->*row.sprite = makeLayer(row.picture, row.x, row.y, row.z);
                field("blushSprite", blushSprite);
                continue;
            case Row::Arrows: {
                auto arrow = [&](ve::ImageItem*& item, ve::Menu*& menu, const char* picture, float x, float y,
                                 void (Girl::*action)(ve::Ref*)) {
                    item = scaled(ve::ImageItem::create(picture, picture,
                                                            [this, action](ve::Ref* s) { (this->*action)(s); }));
                    item->setPosition(0, 0);
                    menu = ve::Menu::create({item});
                    menu->setPosition(at(x, y));
                    addChild(menu, row.z);
                };
                arrow(upArrowItem, upArrowMenu, "btnup.png", 550, 895, &Girl::next_btn_method);
                arrow(downArrowItem, downArrowMenu, "btndown.png", 550, 100, &Girl::pre_btn_method);
                continue;
            }
            case Row::Sprite: {
                ve::Sprite* s = makeLayer(row.picture, row.x, row.y, row.z);
                if (row.hidden) s->setVisible(false);
                if (row.black) s->setColor({0, 0, 0});
                this->*row.sprite = s;
                continue;
            }
        }
    }
    applyFaceLook();
    wearChosenOutfit();
}

void dressup_girl1::applyFaceLook() {
    for (const FaceRule& r : kFaceRules) {
        ve::Sprite* s = this->*r.sprite;
        if (!s) continue;  // the blush for blush_id 0
        const int id = *r.id;
        if (id >= r.activeFrom) {
            if (r.activePicture) swapPicture(s, r.activePicture);
            if (r.showWhenActive) s->setVisible(true);
        }
        if (id >= r.tintFrom && id <= r.tintTo) {
            if (const C* c = r.table->entry(id - r.entryShift)) s->setColor(*c);
        }
    }
}

void dressup_girl1::wearChosenOutfit() {
    for (const WornAtStart& w : kWornAtStart) {
        if (*w.id < 1) continue;
        ve::Sprite* s = this->*w.sprite;
        swapPicture(s, numbered(w.picture, *w.id));
        if (w.move) s->setPosition(at(384, 512));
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
        const std::string picture = numbered(c.picture, n);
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
    mainColumn->setPosition(slot == 1 ? at(kParked.x, kParked.y) : at(10000, 1000));
    (this->*c.column)->setPosition({at(kColumnX, 0).x, c.startYBase * winSize.width / 1024.f});
}

void dressup_girl1::chooseItem(int slot, ve::Ref* item) {
    if (temp != 1) return;
    auto* button = dynamic_cast<ve::Node*>(item);
    if (!button) return;
    const OutfitSpec& o = kOutfits[slot];
    const int tag = button->getTag();
    ve::Sprite* piece = this->*o.sprite;
    if (tag == o.noneTag) {
        piece->setPosition(at(kParked.x, kParked.y));
        return;
    }
    const int number = tag - kColumnSpecs[slot].tagBase;
    if (o.id) *o.id = number;
    piece->setPosition(at(o.worn.x, o.worn.y));
    swapPicture(piece, numbered(o.picture, number));
}

void dressup_girl1::braceleteAction(ve::Ref* item) { chooseItem(1, item); }
void dressup_girl1::dressAction(ve::Ref* item) { chooseItem(2, item); }
void dressup_girl1::earringAction(ve::Ref* item) { chooseItem(3, item); }
void dressup_girl1::hairAction(ve::Ref* item) { chooseItem(4, item); }
void dressup_girl1::nacklesAction(ve::Ref* item) { chooseItem(5, item); }
void dressup_girl1::shooseAction(ve::Ref* item) { chooseItem(6, item); }
void dressup_girl1::googlesAction(ve::Ref* item) { chooseItem(7, item); }

// ---- arrows and the close mark ----------------------------------------------------------------

void dressup_girl1::next_btn_method(ve::Ref*) { page(+1); }
void dressup_girl1::pre_btn_method(ve::Ref*) { page(-1); }

void dressup_girl1::page(int step) {
    const int slot = slotOfCategory(wardrobeCategory);
    if (slot < 0) return;
    const ColumnSpec& c = kColumnSpecs[slot];
    if (c.pageLimit < 0) return;
    int& counter = pageCounters[slot];
    counter += step;
    if (counter > c.pageLimit) {
        counter = c.pageLimit;
        return;
    }
    if (counter < 0) {
        counter = 0;
        return;
    }
    // A press during a running move starts from where the column is now; the earlier move goes on.
    MenuPanel* column = this->*c.column;
    const ve::Vec2 p = column->getPosition();
    column->runAction(ve::MoveTo::create(1.0f, {p.x, p.y + float(step) * 300.f * winSize.width / 768.f}));
}

void dressup_girl1::closeWardrobe() {
    wardrobeCategory = 0;
    pageCounters[0] = 0;
    pageCounters[2] = 0;
    mainColumn->stopAllActions();
    mainColumn->setPosition(at(kColumnX, 0));
    wardrobeCloseMark->setPosition(at(kParked.x, kParked.y));
    for (int slot = 1; slot < kColumns; ++slot) {
        MenuPanel* column = this->*kColumnSpecs[slot].column;
        // Parked for good: a page move still running would bring it back over the main column.
        column->stopAllActions();
        column->setPosition(at(kParked.x, kParked.y));
    }
}

void dressup_girl1::onTouchesBegan(const ve::TouchSet& touches) {
    touchPoint = locationOf(touches);
    if (wardrobeCloseMark && wardrobeCloseMark->boundingBox().containsPoint(touchPoint)) closeWardrobe();
}

void dressup_girl1::onTouchesMoved(const ve::TouchSet& touches) { touchPoint = locationOf(touches); }

void dressup_girl1::onTouchesEnded(const ve::TouchSet& touches) { touchPoint = locationOf(touches); }
