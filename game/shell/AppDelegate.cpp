/*
 * Starts the game on the title screen and pauses and resumes animation and audio as the app leaves
 * and returns to the foreground.
 */
#include "game/shell/AppDelegate.h"

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "game/screens/HelloWorld.h"
#include "game/shell/globals.h"

bool AppDelegate::applicationDidFinishLaunching() {
    // Set before the title scene is created, because its sound button picks its picture from
    // Sound_int.
    Sound_int = 1;
    resetLook();
    ve::Director& director = ve::Director::instance();
    ve::GLView::shared().setAttached(true);
    // ExactFit stretches each axis on its own to fill the screen, so the 768 by 1024 layout fits
    // without borders.
    director.setDesignResolutionSize(768, 1024, ve::ResolutionPolicy::ExactFit);
    ve::Size win = director.getWinSize();
    ve::log("winsize :  x = %3.0f  y = %3.0f", win.width, win.height);
    director.setDepthTest(false);
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    director.runWithScene(HelloWorld::scene());
    ve::AudioEngine::instance().playBackgroundMusic(kMusic, true);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    ve::log("applicationDidEnterBackground");
    ve::Director::instance().stopAnimation();
    ve::AudioEngine::instance().pauseBackgroundMusic();
    ve::AudioEngine::instance().pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    ve::log("applicationWillEnterForeground");
    ve::Director::instance().startAnimation();
    ve::AudioEngine::instance().resumeBackgroundMusic();
    ve::AudioEngine::instance().resumeAllEffects();
    // With the sound off, playback still resumes but the volumes are left as they were.
    if (Sound_int) {
        ve::AudioEngine::instance().setBackgroundMusicVolume(5.0f);
        ve::AudioEngine::instance().setEffectsVolume(5.0f);
    }
}
