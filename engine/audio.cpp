/*
 * Fronts a replaceable audio backend: most calls record the requested state here and then forward
 * it, so the state can be read even when the backend is silent.
 */
#include "engine/audio.h"

namespace ve {

AudioEngine& AudioEngine::instance() {
    static AudioEngine* a = new AudioEngine();
    return *a;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<NullAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> b) {
    // Null selects the silent backend, so backend_ is never null and calls need no check. Music
    // and volumes set earlier are not passed to the new backend.
    backend_ = b ? std::move(b) : std::make_unique<NullAudioBackend>();
}

void AudioEngine::playMusic(const std::string& file, bool loop) {
    music_ = file;
    playing_ = true;
    paused_ = false;
    ++musicStarts_;
    backend_->playMusic(file, loop);
}
void AudioEngine::pauseMusic() {
    // Without music playing the flag stays clear, so nothing is reported as paused.
    if (playing_) paused_ = true;
    backend_->pauseMusic();
}
void AudioEngine::resumeMusic() {
    paused_ = false;
    backend_->resumeMusic();
}
void AudioEngine::stopMusic() {
    playing_ = false;
    paused_ = false;
    backend_->stopMusic();
}
void AudioEngine::setMusicVolume(float v) {
    musicVolume_ = clampVolume(v);
    backend_->setMusicVolume(musicVolume_);
}
unsigned AudioEngine::playSound(const std::string& file, bool loop) { return backend_->playSound(file, loop); }
void AudioEngine::pauseSounds() {
    effectsPaused_ = true;
    backend_->pauseSounds();
}
void AudioEngine::resumeSounds() {
    effectsPaused_ = false;
    backend_->resumeSounds();
}
void AudioEngine::stopSounds() {
    ++effectsStops_;
    backend_->stopSounds();
}
void AudioEngine::setSoundVolume(float v) {
    effectsVolume_ = clampVolume(v);
    backend_->setSoundVolume(effectsVolume_);
}

// Resets only the state kept here; the backend stays in place and is not told.
void AudioEngine::reset() {
    music_.clear();
    playing_ = paused_ = effectsPaused_ = false;
    musicVolume_ = effectsVolume_ = 1;
    musicStarts_ = effectsStops_ = 0;
}

}  // namespace ve
