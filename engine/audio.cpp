#include "engine/audio.h"

namespace ve {

AudioEngine& AudioEngine::instance() {
    static AudioEngine* a = new AudioEngine();
    return *a;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<NullAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> b) {
    backend_ = b ? std::move(b) : std::make_unique<NullAudioBackend>();
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    music_ = file;
    playing_ = true;
    paused_ = false;
    ++musicStarts_;
    backend_->playMusic(file, loop);
}
void AudioEngine::pauseBackgroundMusic() {
    if (playing_) paused_ = true;
    backend_->pauseMusic();
}
void AudioEngine::resumeBackgroundMusic() {
    paused_ = false;
    backend_->resumeMusic();
}
void AudioEngine::stopBackgroundMusic() {
    playing_ = false;
    paused_ = false;
    backend_->stopMusic();
}
void AudioEngine::setBackgroundMusicVolume(float v) {
    musicVolume_ = clampVolume(v);
    backend_->setMusicVolume(musicVolume_);
}
unsigned AudioEngine::playEffect(const std::string& file, bool loop) { return backend_->playEffect(file, loop); }
void AudioEngine::pauseAllEffects() {
    effectsPaused_ = true;
    backend_->pauseAllEffects();
}
void AudioEngine::resumeAllEffects() {
    effectsPaused_ = false;
    backend_->resumeAllEffects();
}
void AudioEngine::stopAllEffects() {
    ++effectsStops_;
    backend_->stopAllEffects();
}
void AudioEngine::setEffectsVolume(float v) {
    effectsVolume_ = clampVolume(v);
    backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::reset() {
    music_.clear();
    playing_ = paused_ = effectsPaused_ = false;
    musicVolume_ = effectsVolume_ = 1;
    musicStarts_ = effectsStops_ = 0;
}

}  // namespace ve
