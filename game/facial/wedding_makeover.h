#pragma once
#include "game/shell/ActivityLayer.h"

class wedding_makeover : public ActivityLayer {
public:
    static ve::Scene* scene();
    static wedding_makeover* create();
    wedding_makeover();
    bool init() override;
};
