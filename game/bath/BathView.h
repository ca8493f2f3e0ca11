#pragma once
#include "game/shell/ActivityLayer.h"

class BathView : public ActivityLayer {
public:
    static ve::Scene* scene();
    static BathView* create();
    BathView();
    bool init() override;
};
