// Real audio on the desktop through SDL2_mixer: the looping music track and the effects, at the
// engine's 0..1 volumes (1.0 is the mixer's full volume). A music file that is missing or cannot
// be decoded is replaced by the generated stand-in tune; a missing effect is skipped. Without an
// audio device the game gets the null backend instead, with one line saying so.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace ve::desktop {

class SdlMixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; null with a reason when there is none (or SDL_mixer cannot use it).
    static std::unique_ptr<SdlMixerAudioBackend> open(std::vector<std::string> searchDirs, std::string* why);
    ~SdlMixerAudioBackend() override;

    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float v01) override;
    unsigned playSound(const std::string& file, bool loop) override;
    void pauseSounds() override;
    void resumeSounds() override;
    void stopSounds() override;
    void setSoundVolume(float v01) override;

    // What is playing, for tests and the start-up line.
    bool playingStandInTune() const { return standIn_; }
    // The first existing file of that name in the search folders, or "".
    std::string find(const std::string& file) const;
    // The engine's 0..1 scale to the mixer's 0..MIX_MAX_VOLUME.
    static int mixerVolume(float v01);

private:
    explicit SdlMixerAudioBackend(std::vector<std::string> dirs) : dirs_(std::move(dirs)) {}
    void freeMusic();
    Mix_Chunk* chunk(const std::string& file);

    std::vector<std::string> dirs_;
    _Mix_Music* music_ = nullptr;
    bool standIn_ = false;
    int effectsVolume_ = 0;
    std::map<std::string, Mix_Chunk*> chunks_;  // null: missing, asked for once
};

// Where the desktop looks for something to play sound through.
struct AudioPlaces {
    std::string pulseServer;            // PULSE_SERVER
    std::string runtimeDir;             // XDG_RUNTIME_DIR: a sound server's socket lives here
    std::string soundDevices = "/dev/snd";
    static AudioPlaces ofThisMachine();
};
// The SDL audio driver to open when the user has named none (SDL_AUDIODRIVER): "" for SDL's own
// order where a sound server (PulseAudio, PipeWire) listens, "alsa" where there is only a sound
// card, nothing where there is neither. SDL would otherwise try every driver it knows in turn,
// and some (a sound server it starts itself, JACK) take seconds to give up.
std::optional<std::string> chooseAudioDriver(const AudioPlaces& places);

// The backend the desktop game should use: SDL2_mixer, or the null backend when no audio device
// can be opened (CI, Xvfb), with one line naming the reason.
std::unique_ptr<AudioBackend> openDesktopAudio(std::vector<std::string> searchDirs);

}  // namespace ve::desktop
