// Background music and sound effects. The game passes volumes of 0.0 (off) and 5.0 (on); the
// engine's range is 0..1, and values are clamped into it, so 5.0 plays at full volume.
// Backends: the recording null backend (headless, tests) and a real one (desktop).
#pragma once
#include <memory>
#include <string>

namespace ve {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float v01) = 0;
    virtual unsigned playSound(const std::string& file, bool loop) = 0;
    virtual void pauseSounds() = 0;
    virtual void resumeSounds() = 0;
    virtual void stopSounds() = 0;
    virtual void setSoundVolume(float v01) = 0;
};

// Does nothing audible; the AudioEngine front keeps the state that the dump shows.
class NullAudioBackend : public AudioBackend {
public:
    void playMusic(const std::string&, bool) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    void setMusicVolume(float) override {}
    unsigned playSound(const std::string&, bool) override { return 0; }
    void pauseSounds() override {}
    void resumeSounds() override {}
    void stopSounds() override {}
    void setSoundVolume(float) override {}
};

class AudioEngine {
public:
    static AudioEngine& instance();
    void setBackend(std::unique_ptr<AudioBackend> b);
    AudioBackend& backend() { return *backend_; }

    void playMusic(const std::string& file, bool loop);
    void pauseMusic();
    void resumeMusic();
    void stopMusic();
    void setMusicVolume(float v);
    float musicVolume() const { return musicVolume_; }
    unsigned playSound(const std::string& file, bool loop = false);
    void pauseSounds();
    void resumeSounds();
    void stopSounds();
    void setSoundVolume(float v);
    float soundVolume() const { return effectsVolume_; }

    const std::string& music() const { return music_; }
    bool isMusicPlaying() const { return playing_ && !paused_; }
    bool isMusicPaused() const { return paused_; }
    bool soundsPaused() const { return effectsPaused_; }
    unsigned musicStarts() const { return musicStarts_; }
    unsigned effectsStopped() const { return effectsStops_; }
    static float clampVolume(float v) { return v < 0 ? 0.f : (v > 1 ? 1.f : v); }
    void reset();

private:
    AudioEngine();
    std::unique_ptr<AudioBackend> backend_;
    std::string music_;
    bool playing_ = false, paused_ = false, effectsPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned musicStarts_ = 0, effectsStops_ = 0;
};

}  // namespace ve
