#include "game/shell/sound.h"

#include "engine/audio.h"
#include "game/shell/globals.h"

void switchSound() {
    auto& audio = ve::AudioEngine::instance();
    if (Sound_int) {
        Sound_int = 0;
        audio.setBackgroundMusicVolume(0.0f);
        audio.setEffectsVolume(0.0f);
    } else {
        audio.setBackgroundMusicVolume(5.0f);
        audio.setEffectsVolume(5.0f);
        Sound_int = 1;
    }
}
