#include "game/screens/girl1_selection.h"

#include "engine/audio.h"
#include "game/shell/globals.h"
#include "game/shell/host.h"

namespace {
// Carousel index i shows kGirlPictures[i - 1] and, when chosen, sets girlid = i. The files are
// not numbered like girlid: the second girl of the carousel is picture 4, and so on.
const char* const kGirlPictures[girl1_selection::kGirls] = {
    "girl_selection_1.png",
    "girl_selection_4.png",
    "girl_selection_2.png",
    "girl_selection_3.png",
};
}  // namespace

girl1_selection::girl1_selection() : SceneLayer("girl1_selection", kGirls, "Girl1_Selection") {
    field("girlPicture", girlPicture);
}

const char* girl1_selection::pictureOf(int index) {
    return kGirlPictures[(index >= 1 && index <= kGirls) ? index - 1 : 0];
}

void girl1_selection::greetHost() {
    mainScreenFalse();
    requestAdvertisement();
}

void girl1_selection::touchBegan(ve::Vec2) {
    if (!stepByArrows() && hit(girlPicture) && carouselIndex >= 1 && carouselIndex <= kGirls) {
        girlid = carouselIndex;
        changeScene(SceneId::LevelScreen);
    }
    // Tested after the branches above, not instead of them.
    if (hit(backButton)) changeScene(SceneId::Title);
}

void girl1_selection::onBackKey() {
    changeScene(SceneId::Title);
}
