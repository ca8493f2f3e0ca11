// The title screen: background, title picture, a play button that opens the girl selection and
// a sound switch. It tells the host the main screen is up and asks for its more panel; the back
// key only asks the host for its instance and never leaves the title.
#pragma once
#include "game/shell/GameLayer.h"

class HelloWorld : public SceneLayer<HelloWorld> {
protected:
    VE_CREATABLE
    HelloWorld();

public:
    bool init() override;
    void onBackKey() override;

    void tapPlay(ve::Ref* sender);
    void sound(ve::Ref* sender);
    // Logs "Show More called" and asks the host for its more panel.
    void showMore();

    ve::Sprite *background = nullptr, *titleSprite = nullptr, *car1Sprite = nullptr, *car2Sprite = nullptr;
    ve::ImageItem *playItem = nullptr, *soundItem = nullptr;
    ve::Menu *playMenu = nullptr, *soundMenu = nullptr;

    // The sound switch's picture for the current Sound_int.
    static const char* soundPicture();

private:
    // A one-item menu at design point (x, y) holding a scaled image item at its origin.
    ve::Menu* addButton(ve::ImageItem*& item, ve::Menu*& menu, const char* picture, float x, float y, int z,
                        void (HelloWorld::*action)(ve::Ref*));
};
