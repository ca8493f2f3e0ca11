/*
 * Builds the makeup scene from data tables and routes touches to its tools. The constructor
 * registers names for the dump and rules for when parked nodes may enter the window; build()
 * resets the state, creates the nodes, and restores a saved look last, once there are nodes to
 * apply it to. Row items live in one grid, rowItems[row][tag], which the show and hide helpers
 * reach through itemOf. During a touch, the began phase prepares the picking guard, the moved
 * phase drives the tool table, and the ended phase passes that table and the guard to endTools.
 */
#include "game/makeup/weddingmakeup.h"

#include <string>
#include <vector>

#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "game/makeup/weddingmakeup_tables.h"
#include "game/shell/CCSlidingLayer.h"
#include "game/shell/globals.h"

using namespace makeup;

namespace {
const SettingsMenuConfig kSettings{{SceneId::GirlSelection},
     {SceneId::Bath},
     {SceneId::Salon},
     {SceneId::Dressup},
     {SceneId::Facial},
     0.1f, false};

// Menu items show their pictures through child sprites, and a tint does not pass from a node to
// its children, so a tinted item tints its pictures (and keeps the colour itself for the dump).
void tintItem(ve::ImageItem* item, ve::Rgb c) {
    item->setColor(c);
    // Both pictures take the tint, so the item keeps its colour while pressed; either may be null.
    for (ve::Node* n : {item->getNormalImage(), item->getSelectedImage()})
        if (n) n->setColor(c);
}
}  // namespace

weddingmakeup::weddingmakeup() : SceneLayer("weddingmakeup", "Wedding_makeup", kSettings) {
    field("rowPages", rowPages);
    field("openCategory", openCategory);
    field("activeTool", activeTool);
    field("lipstickChoice", lipstickChoice);
    field("linerChoice", linerChoice);
    field("blushChoice", blushChoice);
    field("lashChoice", lashChoice);
    field("browChoice", browChoice);
    field("shadowChoice", shadowChoice);
    field("lashColour", lashColour);
    field("lastDragPoint", lastDragPoint);
    field("dragSeen", dragSeen);
    field("lashHitBox", lashHitBox);
    field("categoryBar", categoryBar);
    for (const BarButton& b : kBar) field(b.field, this->*b.item);
    for (int r = 0; r < kRows; ++r) {
        const RowInfo& info = kRowInfo[r];
        field(info.field, itemRows[r]);
        // An untagged row registers only its panel; a tagged one also gets a name per item, from
        // firstTag to lastTag inclusive.
        if (!info.tagged) continue;
        for (int tag = info.firstTag; tag <= info.lastTag; ++tag)
            field(kit::indexed(info.field, tag), rowItems[r][tag]);
    }
    field("dragStrips", dragStrips);
    field("nextPageItem", nextPageItem);
    field("nextPageMenu", nextPageMenu);
    field("prevPageItem", prevPageItem);
    field("prevPageMenu", prevPageMenu);
    // The face and tool sprites and the snapshot name themselves as they are built.

    // What may come into the window, and when: the close mark and a category's rows while that
    // category is open, a tool while it is in hand. The two lash pieces placed far away and the
    // strips never do.
    parks("closeMark", [this] { return openCategory != kBarShown; });
    // r is captured by value because the predicate outlives the loop variable.
    for (int r = 0; r < kRows; ++r)
        parks(kRowInfo[r].field, [this, r] { return openCategory == kRowInfo[r].category; });
    for (const ToolInfo& t : kToolInfo) {
        for (SpriteField f : t.follow) {
            // A null entry ends a tool's list of following sprites.
            if (!f) break;
            // The name is found by comparing the addresses of the member slots, not the pointers
            // in them: no sprite exists yet, so all slots hold null and would match each other.
            // lashHitBox is named by hand because buildTools creates it outside kTools.
            const char* name = f == &W::lashHitBox ? "lashHitBox" : nullptr;
            for (const auto& row : kTools)
                if (&row.slot(*this) == &(this->*f)) name = row.field;
            if (name) parks(name, [this, code = t.code] { return activeTool == code; });
        }
    }
    parks("lashPiecesLeft[3]", [] { return false; });
    parks("lashPiecesRight[5]", [] { return false; });
    parks("dragStrips[0]", [] { return false; });
    parks("dragStrips[1]", [] { return false; });
}

void weddingmakeup::build() {
    for (int& p : rowPages) p = 0;
    openCategory = kBarShown;
    activeTool = kNoTool;
    lipstickChoice = 0;
    shadowChoice = 0;
    buildFace();
    buildCategoryBar();
    buildTools();
    buildRows();
    buildSnapshot();
    buildSettingsMenu();
    buildPagingButtons();
    dressup_check();
}

// ---- building -------------------------------------------------------------------------------

void weddingmakeup::buildFace() { kit::addRows(*this, kFace, girlid); }

void weddingmakeup::buildCategoryBar() {
    std::vector<ve::MenuItem*> items;
    for (const BarButton& b : kBar) {
        ve::ImageItem* item = ve::ImageItem::create(b.picture, b.picture, [this, open = b.open](ve::Ref*) {
            (this->*open)();
        });
        kit::applyScale(*this, item, kit::itemScale());
        this->*b.item = item;
        items.push_back(item);
    }
    categoryBar = MenuPanel::createWithItems(&items);
    categoryBar->arrangeInRow(0);
    addChild(categoryBar, kShelfZ);
    // The vertical position is a fraction of 1054, not of the 1024 used for the strips: in a
    // window 1024 high, a value of 100 would land at about 97.
    categoryBar->setPosition(winSize.width / 768.f * kBarX, winSize.height / 1054.f * kBarYOf1054);
}

void weddingmakeup::buildTools() {
    kit::addRows(*this, kTools, girlid);
    lashHitBox = kit::addSprite(*this, "Icon.png", kToolParked, 10, kit::kHidden, kit::evenScale(kLashHitScale));
}

void weddingmakeup::buildRow(int r) {
    const RowInfo& info = kRowInfo[r];
    std::vector<ve::MenuItem*> items;
    // Tags must stay below kMaxItems, since the store into rowItems below has no bounds check.
    for (int tag = info.firstTag; tag <= info.lastTag; ++tag) {
        const std::string picture =
            info.noneItem && tag == 0 ? std::string(kNonePicture) : kit::numbered(info.picture, tag);
        // Without an action the callback stays empty.
        ve::ImageItem::Callback cb;
        if (info.action) cb = [this, action = info.action](ve::Ref* s) { (this->*action)(s); };
        ve::ImageItem* item = ve::ImageItem::create(picture, picture, cb);
        kit::applyScale(*this, item, kit::evenScale());
        if (info.tagged) item->setTag(tag);
        // The shift maps a tag to a palette entry: with shift 1, tag 5 takes entry 4. A tag whose
        // entry falls outside the palette gets null and keeps its picture's own colours.
        if (info.tint.palette && tag >= info.tint.from)
            if (const ve::Rgb* c = info.tint.palette->entry(tag - info.tint.shift)) tintItem(item, *c);
        rowItems[r][tag] = item;
        items.push_back(item);
    }
    MenuPanel* panel = MenuPanel::createWithItems(&items);
    panel->arrangeInRow(info.spacing);
    addChild(panel, kRowZ);
    // Rows share this starting point, which is what stacks the layers of one picture on each
    // other.
    panel->setPosition(at(kRowStart.x, kRowStart.y));
    itemRows[r] = panel;
}

void weddingmakeup::buildDragStrip(int i) {
    // A strip's only job is its touch tracking: it holds a row nobody can reach, far above the
    // window, and watches every touch that begins in the bottom 100 units.
    const float rowScale = (scaleX + scaleY) / 2;
    std::vector<ve::MenuItem*> items;
    for (int k = 0; k < kStripRowItems; ++k) {
        ve::ImageItem* item = ve::ImageItem::create(kStripPictures[i], kStripPictures[i]);
        kit::applyScale(*this, item, kit::evenScale());
        items.push_back(item);
    }
    const ve::Size one{items[0]->getContentSize().width * rowScale, items[0]->getContentSize().height * rowScale};
    CCSlidingLayer* strip = CCSlidingLayer::create(kSlideHorizontal, {one.width * kStripContentItems, one.height},
                                                   ve::Rect(0, 0, winSize.width, winSize.height / 1024.f * 100),
                                                   ve::Rgba{0, 0, 0, 0});
    // On failure dragStrips[i] stays null, so code using the strips has to allow for that.
    if (!strip) return;
    MenuPanel* panel = MenuPanel::createWithItems(&items);
    panel->arrangeInRow(0);
    strip->addChildWithSize(panel, {one.width * kStripRowItems, one.height}, kAlignCenter);
    strip->setPosition(at(kRowStart.x, kRowStart.y));
    addChild(strip, kRowZ);
    dragStrips[i] = strip;
}

void weddingmakeup::buildRows() {
    for (int r = 0; r < kRows; ++r) {
        // Rows 0 to 6 enter before the strips, and rows 7 to 22 after. Reordering the Row enum
        // moves rows across this boundary and changes which actions run after the strips have
        // judged the touch.
        if (r == kFirstRowAfterStrips) {
            buildDragStrip(0);
            buildDragStrip(1);
        }
        buildRow(r);
    }
}

void weddingmakeup::buildSnapshot() {
    kit::addFaceSnapshot(*this, faceSnapshot, 2);
    // Draws only the base sprites, leaving out the colour layers, so they must already exist when
    // this runs.
    kit::redrawSnapshot(faceSnapshot, {background, bodySprite, browBase, eyeBack, irisSprite, linerBase, shadowBase,
                                       lipsBase});
}

void weddingmakeup::buildPagingButtons() {
    kit::addButton(*this, nextPageItem, nextPageMenu, "sliding_nextp.png", {710, 260}, kShelfZ,
                   [this](ve::Ref* s) { next_btn_method(s); });
    kit::addButton(*this, prevPageItem, prevPageMenu, "sliding_Prep.png", {60, 260}, kShelfZ,
                   [this](ve::Ref* s) { pre_btn_method(s); });
}

// ---- items ------------------------------------------------------------------------------------

ve::ImageItem* weddingmakeup::itemOf(int r, int tag) const {
    // Null means either an index out of range or a tag the row doesn't have, so callers need just
    // one check.
    if (r < 0 || r >= kRows || tag < 0 || tag >= kMaxItems) return nullptr;
    return rowItems[r][tag];
}

void weddingmakeup::hideItem(int r, int tag, bool untouchable) {
    if (ve::ImageItem* item = itemOf(r, tag)) {
        item->setVisible(false);
        // showItem doesn't undo this; only showItems with touchable set enables the item again.
        if (untouchable) item->setEnabled(false);
    }
}

void weddingmakeup::showItem(int r, int tag) {
    if (ve::ImageItem* item = itemOf(r, tag)) item->setVisible(true);
}

void weddingmakeup::showItems(int r, int upTo, bool touchable) {
    // upTo may exceed the grid: 40 stops at tag 30. Empty slots, such as tag 0 in a row starting
    // at 1, are skipped.
    for (int tag = 0; tag <= upTo && tag < kMaxItems; ++tag) {
        ve::ImageItem* item = itemOf(r, tag);
        if (!item) continue;
        item->setVisible(true);
        if (touchable) item->setEnabled(true);
    }
}

void weddingmakeup::blank_method(ve::Ref*) {}

// ---- touches ----------------------------------------------------------------------------------
// Panel items (the rows) are served before this layer in every phase, so an item's action runs
// before this layer's end of the same touch.

void weddingmakeup::touchBegan(ve::Vec2 p) {
    picking.touchBegan();
    // A row action runs at the end of its touch, so the touch that picks the brush doesn't reveal
    // the layer; the next one does, before any movement.
    if (activeTool == kBlushBrush) blushLayer->setVisible(true);
    // openCategory isn't tested here; this relies on the mark being parked outside the window
    // while the bar shows.
    if (kit::hit(closeMark, p)) closeCategory();
}

void weddingmakeup::touchMoved(ve::Vec2 p) {
    // Stored before the dispatch, so tool handlers see the current point. It isn't cleared between
    // touches: after a tap without movement it still holds the previous drag's last point.
    lastDragPoint = p;
    dragSeen = true;
    kit::dispatchTools(*this, kToolDispatch, ve::TouchPhase::Moved, p);
}

// A row's action may already have changed activeTool during this same touch, so the tool code
// alone can't tell a pick from the end of a drag; picking, prepared in touchBegan, is passed along
// for that.
void weddingmakeup::touchEnded(ve::Vec2 p) {
    // The touch that picked a tool keeps it in hand for the next one.
    kit::endTools(*this, kToolDispatch, p, picking);
}
