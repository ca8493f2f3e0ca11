/*
 * Starts the game and carries it through pauses: launch resets the shared globals and fixes the
 * design size before the first scene is built, and the background and foreground handlers stop and
 * restart frames, music and sounds in matching pairs.
 */
#include "game/shell/GameApp.h"

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "game/screens/HelloWorld.h"
#include "game/shell/globals.h"

bool GameApp::onLaunch() {
    Sound_int = 1;
    resetLook();
    ve::Director& director = ve::Director::instance();
    ve::DrawingSurface::instance().setAttached(true);
    director.setDesignSize(768, 1024, ve::DesignFit::ExactFit);
    ve::Size win = director.windowSize();
    ve::log("winsize :  x = %3.0f  y = %3.0f", win.width, win.height);
    director.setFrameInterval(1.0 / 60);
    director.run(HelloWorld::scene());
    ve::AudioEngine::instance().playMusic(kMusic, true);
    return true;
}

void GameApp::onBackground() {
    ve::log("applicationDidEnterBackground");
    ve::Director::instance().pauseFrames();
    ve::AudioEngine::instance().pauseMusic();
    ve::AudioEngine::instance().pauseSounds();
}

void GameApp::onForeground() {
    ve::log("applicationWillEnterForeground");
    ve::Director::instance().resumeFrames();
    ve::AudioEngine::instance().resumeMusic();
    ve::AudioEngine::instance().resumeSounds();
    // With Sound_int at 0 both volumes are left untouched here, though music and sounds are
    // resumed either way.
    if (Sound_int) {
        ve::AudioEngine::instance().setMusicVolume(5.0f);
        ve::AudioEngine::instance().setSoundVolume(5.0f);
    }
}
