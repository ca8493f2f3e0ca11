#pragma once
#include "game/shell/ActivityLayer.h"

class weddingmakeup : public ActivityLayer {
public:
    static ve::Scene* scene();
    static weddingmakeup* create();
    weddingmakeup();
    bool init() override;
};
