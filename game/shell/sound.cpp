/*
 * Toggles music and effects together; any nonzero Sound_int counts as on and is turned to 0.
 */
#include "game/shell/sound.h"

#include "engine/audio.h"
#include "game/shell/globals.h"

void switchSound() {
    auto& audio = ve::AudioEngine::instance();
    if (Sound_int) {
        Sound_int = 0;
        audio.setMusicVolume(0.0f);
        audio.setSoundVolume(0.0f);
    } else {
        audio.setMusicVolume(5.0f);
        audio.setSoundVolume(5.0f);
        Sound_int = 1;
    }
}
