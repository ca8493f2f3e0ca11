// The girl selection: a one-picture carousel of the four girls. Tapping the picture stores the
// girl in `girlid` and opens the activity chooser; the back button and back key lead to the title.
#pragma once
#include "game/screens/CarouselScreen.h"

class girl1_selection : public SceneLayer<girl1_selection, CarouselScreen> {
protected:
    VE_CREATABLE
    girl1_selection();

public:
    void onBackKey() override;
    void touchBegan(ve::Vec2 p) override;

    ve::Sprite* girlPicture = nullptr;

    static constexpr int kGirls = 4;
    // The picture of a carousel index (1..4); out of range gives the first girl.
    static const char* pictureOf(int index);

protected:
    void greetHost() override;
    ve::Sprite*& carouselPicture() override { return girlPicture; }
    const char* pictureFor(int index) const override { return pictureOf(index); }
};
