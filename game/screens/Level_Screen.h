// The activity chooser: a carousel of the five activities, each shown as a preview of the chosen
// girl. Tapping the preview hides the host's more panel and starts that activity; the back button
// and back key lead to the girl selection and leave the more panel up.
#pragma once
#include "game/screens/CarouselScreen.h"
#include "game/shell/navigation.h"

class Level_Screen : public SceneLayer<Level_Screen, CarouselScreen> {
protected:
    VE_CREATABLE
    Level_Screen();

public:
    void onBackKey() override;
    void touchBegan(ve::Vec2 p) override;

    ve::Sprite* activityPicture = nullptr;

    static constexpr int kActivities = 5;
    // The scene a tap on the preview starts at a carousel index (1..5).
    static SceneId activityOf(int index);
    // The preview picture of (index 1..5, girl 1..4). A girl outside 1..4 (never written by the
    // girl selection, but reachable by jumping straight here) shows the first girl's pictures.
    static const char* previewOf(int index, int girl);

protected:
    void greetHost() override;
    ve::Sprite*& carouselPicture() override { return activityPicture; }
    const char* pictureFor(int index) const override;
};
