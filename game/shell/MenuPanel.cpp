#include "game/shell/MenuPanel.h"

#include "engine/director.h"

// The single argument selects the vector overload, where null means no items.
MenuPanel* MenuPanel::create() { return createWithItems(nullptr); }

MenuPanel* MenuPanel::create(ve::MenuItem* item, ...) {
    va_list args;
    va_start(args, item);
    MenuPanel* p = createWithItems(item, args);
    va_end(args);
    return p;
}

// Reads arguments until a null, so the caller's list must end with one; a null first item gives an
// empty panel and leaves rest unread.
MenuPanel* MenuPanel::createWithItems(ve::MenuItem* first, va_list rest) {
    std::vector<ve::MenuItem*> items;
    if (first) {
        items.push_back(first);
        while (ve::MenuItem* i = va_arg(rest, ve::MenuItem*)) items.push_back(i);
    }
    return createWithItems(&items);
}

// The other overloads all end here, where the panel is constructed and initialised.
MenuPanel* MenuPanel::createWithItems(const std::vector<ve::MenuItem*>* items) {
    return ve::makeInitialized<MenuPanel>(
        [&](MenuPanel& p) { return p.initItems(items ? *items : std::vector<ve::MenuItem*>{}); });
}

void MenuPanel::registerForTouches() {
    ve::Director::instance().touchRouter().addHandler(this, 0, false);
    registered_ = true;
}
