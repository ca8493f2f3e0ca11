/*
 * Connects the shared carousel to a table of activities. The carousel index picks the row, which
 * gives both the scene to start and, together with the global girlid, the preview to show, so
 * picture and destination stay in step. touchBegan lets the arrows act first, then tests the
 * preview and the back button.
 */
#include "game/screens/Level_Screen.h"

#include "engine/audio.h"
#include "game/shell/globals.h"
#include "game/shell/host.h"

namespace {
struct ActivityRow {
    SceneId scene;
    const char* previews[4];  // by girlid 1..4
};
// One row per carousel index. The bath previews follow the girl selection's picture numbering;
// the other activities number their previews by girlid directly.
const ActivityRow kActivityRows[Level_Screen::kActivities] = {
    {SceneId::Bath, {"bath_girl_1.png", "bath_girl_4.png", "bath_girl_2.png", "bath_girl_3.png"}},
    {SceneId::Facial, {"makeover_girl_1.png", "makeover_girl_2.png", "makeover_girl_3.png", "makeover_girl_4.png"}},
    {SceneId::Salon, {"hairspa_girl_1.png", "hairspa_girl_2.png", "hairspa_girl_3.png", "hairspa_girl_4.png"}},
    {SceneId::Makeup, {"makeup_girl_1.png", "makeup_girl_2.png", "makeup_girl_3.png", "makeup_girl_4.png"}},
    {SceneId::Dressup, {"dressup_girl_1.png", "dressup_girl_2.png", "dressup_girl_3.png", "dressup_girl_4.png"}},
};

// Keeps the array lookup in range: index 3 gives row 2, the salon, while 0 or 6 falls back to row
// 0, the bath.
const ActivityRow& rowOf(int index) {
    return kActivityRows[(index >= 1 && index <= Level_Screen::kActivities) ? index - 1 : 0];
}
}  // namespace

Level_Screen::Level_Screen() : SceneLayer("Level_Screen", kActivities, "Level_Screen") {
    field("activityPicture", activityPicture);
}

SceneId Level_Screen::activityOf(int index) { return rowOf(index).scene; }

// For example, index 1 with girl 2 gives bath_girl_4.png, and index 2 with girl 2 gives
// makeover_girl_2.png.
const char* Level_Screen::previewOf(int index, int girl) {
    return rowOf(index).previews[(girl >= 1 && girl <= 4) ? girl - 1 : 0];
}

const char* Level_Screen::pictureFor(int index) const { return previewOf(index, girlid); }

void Level_Screen::greetHost() {
    showMore();
    mainScreenFalse();
}

void Level_Screen::touchBegan(ve::Vec2) {
    // A touch where an arrow and the preview overlap steps the carousel and starts nothing.
    if (stepByArrows()) return;
    if (hit(activityPicture)) {
        hideMore();
        changeScene(activityOf(carouselIndex));
    } else if (hit(backButton)) {
        changeScene(SceneId::GirlSelection);
    }
}

void Level_Screen::onBackKey() {
    changeScene(SceneId::GirlSelection);
}
