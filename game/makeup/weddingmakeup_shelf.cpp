// The shelf: opening a category from the bar, the close mark that brings the bar back, and the
// paging buttons that scroll whatever the shelf shows.
#include "engine/action.h"
#include "engine/sprite.h"
#include "game/makeup/weddingmakeup_tables.h"
#include "game/shell/globals.h"

using namespace makeup;

void weddingmakeup::blush_method() { openCategoryOf(700); }
void weddingmakeup::eyebrow_method() { openCategoryOf(900); }
void weddingmakeup::eyeshadow_method() { openCategoryOf(1000); }
void weddingmakeup::eyelash_metohd() { openCategoryOf(800); }
void weddingmakeup::eyes_metohd() { openCategoryOf(400); }
void weddingmakeup::eyeliner_method() { openCategoryOf(600); }
void weddingmakeup::lipstick_method() { openCategoryOf(500); }
void weddingmakeup::earring_method() { openCategoryOf(200); }
void weddingmakeup::nackless_method() { openCategoryOf(300); }
void weddingmakeup::hair_metohd() { openCategoryOf(100); }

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
    if (!c || code == 0) return;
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
    if (code == 700) blushLayer->setVisible(true);
}

void weddingmakeup::closeCategory() {
    closeMark->setPosition(at(kCloseMarkParked.x, kCloseMarkParked.y));
    openCategory = 0;
    categoryBar->setVisible(true);
    categoryBar->setEnabled(true);
    parkAllRows();
}

void weddingmakeup::next_btn_method(ve::Ref* sender) { turnShelfPage(sender, +1); }
void weddingmakeup::pre_btn_method(ve::Ref* sender) { turnShelfPage(sender, -1); }

void weddingmakeup::turnShelfPage(ve::Ref* sender, int step) {
    if (auto* button = dynamic_cast<ve::Node*>(sender)) kit::pulse(button, (scaleX + scaleY) / 2);
    const Category* c = categoryOf(openCategory);
    if (!c) return;
    if (!kit::turnPage(rowPages[openCategory / 100], step, 0, c->pageLimit)) return;
    // Next shows what lies to the right: the rows move left. A press during a running move
    // starts from wherever the rows are now.
    const ve::Vec2 by{-float(step) * kPage * winSize.width / 768.f, 0};
    if (openCategory == 0) {
        kit::slideBy(categoryBar, by);
        return;
    }
    for (int r : c->rows) {
        if (r < 0) break;
        kit::slideBy(itemRows[r], by);
    }
}
