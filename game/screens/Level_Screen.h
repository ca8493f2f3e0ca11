#pragma once
#include "game/shell/GameLayer.h"

class Level_Screen : public GameLayer {
public:
    static ve::Scene* scene();
    static Level_Screen* create();
    Level_Screen();
    bool init() override;
    void keyBackClicked() override;
};
