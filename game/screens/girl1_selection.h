#pragma once
#include "game/shell/GameLayer.h"

class girl1_selection : public GameLayer {
public:
    static ve::Scene* scene();
    static girl1_selection* create();
    girl1_selection();
    bool init() override;
    void keyBackClicked() override;
};
