#pragma once
#include "game/shell/ActivityLayer.h"

class new_hair_sallon : public ActivityLayer {
public:
    static ve::Scene* scene();
    static new_hair_sallon* create();
    new_hair_sallon();
    bool init() override;
};
