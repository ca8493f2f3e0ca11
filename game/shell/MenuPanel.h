// A menu that shares its touches with the scene: it registers as a targeted handler with
// priority 0 and does not swallow, so the same touch still reaches every other handler, the
// scene layer's all-touches handlers and the sliding strips included. Everything else is the
// standard menu's.
#pragma once
#include <cstdarg>
#include <vector>

#include "engine/menu.h"

class MenuPanel : public ve::Menu {
public:
    static MenuPanel* create();
    // Items up to a terminating null.
    static MenuPanel* create(ve::MenuItem* item, ...);
    static MenuPanel* createWithItems(ve::MenuItem* first, va_list rest);
    static MenuPanel* createWithItems(const std::vector<ve::MenuItem*>* items);
    const char* typeName() const override { return "Menu"; }

    void registerForTouches() override;

protected:
    VE_CREATABLE
    MenuPanel() = default;
};

// The picking tap: a tool picked by a panel item's action stays in hand through the end of the
// touch that picked it. The panel serves the touch before the scene layer does, so the item's
// action calls pick() and, later in the same touch-ended dispatch, the scene's touch-ended
// handling asks consume() whether to skip its tool-release step for this touch. Everything else
// the scene does for that touch is unchanged.
//
//   void change_tool(ve::Ref*) { ...put the tool in hand...; picking.pick(); }
//   void touchBegan(ve::Vec2)  { picking.touchBegan(); ... }
//   void touchEnded(ve::Vec2)  { ...; if (!picking.consume()) releaseTool(); ... }
class PickingTap {
public:
    void pick() { picked_ = true; }
    // True exactly once after pick(): at the end of the touch whose end ran the item's action.
    bool consume() {
        bool p = picked_;
        picked_ = false;
        return p;
    }
    // A pick belongs to the end of the touch that made it. If the scene never handled that end
    // (its handler returned early), the next touch must not inherit it and keep the tool.
    void touchBegan() { picked_ = false; }
    bool pending() const { return picked_; }

private:
    bool picked_ = false;
};
