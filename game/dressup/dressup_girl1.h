#pragma once
#include "game/shell/ActivityLayer.h"

class dressup_girl1 : public ActivityLayer {
public:
    static ve::Scene* scene();
    static dressup_girl1* create();
    dressup_girl1();
    bool init() override;
};
