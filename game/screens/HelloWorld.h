#pragma once
#include "game/shell/GameLayer.h"

class HelloWorld : public GameLayer {
public:
    static ve::Scene* scene();
    static HelloWorld* create();
    HelloWorld();
    bool init() override;
    void keyBackClicked() override;
};
