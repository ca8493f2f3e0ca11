// The shelf: opening a category from the bar, the close mark that brings the bar back, and the
// paging buttons that scroll whatever the shelf shows.
#include "engine/action.h"
#include "engine/sprite.h"
#include "game/makeup/weddingmakeup_tables.h"
#include "game/shell/globals.h"

using namespace makeup;

void weddingmakeup::blush_method() { openCategoryOf(kBlushes); }
void weddingmakeup::eyebrow_method() { openCategoryOf(kBrows); }
void weddingmakeup::eyeshadow_method() { openCategoryOf(kShadows); }
void weddingmakeup::eyelash_metohd() { openCategoryOf(kLashes); }
void weddingmakeup::eyes_metohd() { openCategoryOf(kEyeColours); }
void weddingmakeup::eyeliner_method() { openCategoryOf(kLiners); }
void weddingmakeup::lipstick_method() { openCategoryOf(kLipsticks); }
void weddingmakeup::earring_method() { openCategoryOf(kEarrings); }
void weddingmakeup::nackless_method() { openCategoryOf(kNecklaces); }
void weddingmakeup::hair_metohd() { openCategoryOf(kHairs); }

void weddingmakeup::parkAllRows() {
    for (MenuPanel* row : itemRows) {
        if (!row) continue;
        // A page move still running would carry the row back into the window.
        row->stopAllActions();
        row->setPosition(at(kRowParked.x, kRowParked.y));
    }
}

void weddingmakeup::openCategoryOf(int code) {
    const Category* c = categoryOf(code);
    if (!c || code == kBarShown) return;
    if (c->guarded && temp != 1) return;
    openCategory = code;
    parkAllRows();
    categoryBar->setVisible(false);
    closeMark->setPosition(at(kCloseMarkOpen.x, kCloseMarkOpen.y));
    // Re-opening shows the rows at their start; the page index keeps what it reached before.
    for (int r : c->rows) {
        if (r < 0) break;
        itemRows[r]->setPosition(at(c->open.x, c->open.y));
    }
    if (code == kBlushes) blushLayer->setVisible(true);
}

void weddingmakeup::closeCategory() {
    closeMark->setPosition(at(kCloseMarkParked.x, kCloseMarkParked.y));
    openCategory = kBarShown;
    categoryBar->setVisible(true);
    categoryBar->setEnabled(true);
    parkAllRows();
}

void weddingmakeup::next_btn_method(ve::Ref* sender) { turnShelfPage(sender, +1); }
void weddingmakeup::pre_btn_method(ve::Ref* sender) { turnShelfPage(sender, -1); }

void weddingmakeup::turnShelfPage(ve::Ref* sender, int step) {
    auto* button = dynamic_cast<ve::Node*>(sender);
    const Category* c = categoryOf(openCategory);
    if (!c) {
        if (button) kit::pulse(button, (scaleX + scaleY) / 2);
        return;
    }
    // Every press pulses its button, even at the last page. Next shows what lies to the right: the
    // rows (or the bar) move left, from wherever they are now.
    const kit::PageRule rule{0, c->pageLimit, kit::When::Always};
    std::vector<ve::Node*> moved;
    if (openCategory == kBarShown) moved.push_back(categoryBar);
    for (int r : c->rows) {
        if (r < 0 || openCategory == kBarShown) break;
        moved.push_back(itemRows[r]);
    }
    kit::pressPage(rowPages[openCategory / kCategoryStep], step, rule, button, (scaleX + scaleY) / 2, moved,
                   {-kPage * winSize.width / 768.f, 0});
}
