/*
 * Plays music and effects through SDL_mixer and decides beforehand whether trying to open a device
 * is worthwhile. openDesktopAudio asks open for a backend, which picks a driver, starts SDL audio
 * and then the mixer, and any failure on that path ends in the null backend. Once open, one music
 * track is held at a time, while effects are loaded on first use and cached until the destructor
 * runs.
 */
#include "platform/desktop/sdl_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstdlib>
#include <filesystem>

#include "engine/texture.h"
#include "platform/desktop/diag.h"
#include "platform/desktop/standin_tune.h"

namespace ve::desktop {

namespace fs = std::filesystem;

int SdlMixerAudioBackend::mixerVolume(float v01) {
    float v = AudioEngine::clampVolume(v01);
    // Adding 0.5 before the cut to int rounds to the nearest step: 0.3 of 128 is 38.4 and gives
    // 38, 0.7 is 89.6 and gives 90.
    return int(v * MIX_MAX_VOLUME + 0.5f);
}

AudioPlaces AudioPlaces::ofThisMachine() {
    AudioPlaces p;
    if (const char* v = std::getenv("PULSE_SERVER")) p.pulseServer = v;
    if (const char* v = std::getenv("XDG_RUNTIME_DIR")) p.runtimeDir = v;
    return p;
}

std::optional<std::string> chooseAudioDriver(const AudioPlaces& places) {
    // Passed to the filesystem calls so that a missing or unreadable folder counts as nothing
    // found instead of throwing.
    std::error_code ec;
    if (!places.pulseServer.empty()) return "";
    if (!places.runtimeDir.empty()) {
        const fs::path run(places.runtimeDir);
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (fs::exists(run / socket, ec)) return "";
    }
    // A playback device of a sound card: pcmC<card>D<device>p.
    for (const auto& e : fs::directory_iterator(places.soundDevices, ec)) {
        const std::string name = e.path().filename().string();
        // pcmC0D0p matches, while pcmC0D0c, a capture device, does not. The prefix test runs
        // first, so back() never sees an empty name.
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return "alsa";
    }
    return std::nullopt;
}

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open(std::vector<std::string> dirs, std::string* why) {
    const char* named = std::getenv("SDL_AUDIODRIVER");
    // Stays empty when the user named a driver: no hint is set then, and SDL reads the variable
    // itself.
    std::optional<std::string> driver = "";
    if (!named || !*named) driver = chooseAudioDriver(AudioPlaces::ofThisMachine());
    if (!driver) {
        if (why) *why = "no sound server and no sound card";
        return nullptr;
    }
    if (!driver->empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver->c_str());
    const int rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
    // The hint is needed only while the subsystem starts; resetting it leaves no override behind,
    // whether or not the start succeeded.
    if (!driver->empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (rc != 0) {
        if (why) *why = std::string("no audio subsystem: ") + SDL_GetError();
        return nullptr;
    }
    // Decoders are loaded on demand; a missing one only means that format falls back.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (why) *why = std::string("no audio device: ") + Mix_GetError();
        // No backend object exists yet whose destructor would do this, so the steps already taken
        // are undone here.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(16);
    std::unique_ptr<SdlMixerAudioBackend> b(new SdlMixerAudioBackend(std::move(dirs)));
    // The engine starts at volume 1.0 and only sends changes; match it.
    b->effectsVolume_ = MIX_MAX_VOLUME;
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    Mix_Volume(-1, MIX_MAX_VOLUME);
    return b;
}

// Playback stops before the sounds are freed, and both music and chunks are freed while the mixer
// is still open; the library and the subsystem go last.
SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Mix_HaltChannel(-1);
    freeMusic();
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlMixerAudioBackend::find(const std::string& file) const { return ve::findAssetFile(dirs_, file); }

void SdlMixerAudioBackend::freeMusic() {
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    standIn_ = false;
}

void SdlMixerAudioBackend::playMusic(const std::string& file, bool loop) {
    // Also clears standIn_, so the flag describes only the track loaded below.
    freeMusic();
    std::string path = find(file);
    if (!path.empty()) {
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) note(LogCategory::Audio, "music \"%s\" is unreadable (%s), playing the stand-in tune", file.c_str(), Mix_GetError());
    } else {
        note(LogCategory::Audio, "music \"%s\" not found, playing the stand-in tune", file.c_str());
    }
    if (!music_) {
        const std::vector<uint8_t>& wav = standInWav();
        // SDL reads the bytes in place without copying them, which works because standInWav
        // returns a static buffer that outlives the track. The final 1 makes the mixer free the
        // stream wrapper.
        music_ = Mix_LoadMUS_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
        if (!music_) {
            note(LogCategory::Audio, "the stand-in tune cannot be played either (%s)", Mix_GetError());
            return;
        }
        standIn_ = true;
    }
    // For music, 1 means play once; for effects in playSound the count is of extra repeats, so
    // once is 0 there.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) note(LogCategory::Audio, "music does not start: %s", Mix_GetError());
}

void SdlMixerAudioBackend::pauseMusic() { Mix_PauseMusic(); }
void SdlMixerAudioBackend::resumeMusic() { Mix_ResumeMusic(); }
// The track stays loaded until the next playMusic or the destructor frees it.
void SdlMixerAudioBackend::stopMusic() { Mix_HaltMusic(); }
void SdlMixerAudioBackend::setMusicVolume(float v01) { Mix_VolumeMusic(mixerVolume(v01)); }

Mix_Chunk* SdlMixerAudioBackend::chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    std::string path = find(file);
    if (path.empty()) {
        note(LogCategory::Audio, "effect \"%s\" not found, not played", file.c_str());
    } else if (!(c = Mix_LoadWAV(path.c_str()))) {
        note(LogCategory::Audio, "effect \"%s\" is unreadable (%s), not played", file.c_str(), Mix_GetError());
    }
    chunks_[file] = c;  // a missing effect is reported once, not on every play
    return c;
}

unsigned SdlMixerAudioBackend::playSound(const std::string& file, bool loop) {
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) return 0;  // every channel busy
    Mix_Volume(channel, effectsVolume_);
    // Mixer channels count from 0, so the id is shifted by one to keep 0 for "not played": channel
    // 0 returns 1 and channel 15 returns 16.
    return unsigned(channel) + 1;
}

void SdlMixerAudioBackend::pauseSounds() { Mix_Pause(-1); }
void SdlMixerAudioBackend::resumeSounds() { Mix_Resume(-1); }
void SdlMixerAudioBackend::stopSounds() { Mix_HaltChannel(-1); }
void SdlMixerAudioBackend::setSoundVolume(float v01) {
    // Kept as well as applied, because playSound sets it again on the channel it gets.
    effectsVolume_ = mixerVolume(v01);
    Mix_Volume(-1, effectsVolume_);
}

std::unique_ptr<AudioBackend> openDesktopAudio(std::vector<std::string> dirs) {
    std::string why;
    if (auto b = SdlMixerAudioBackend::open(std::move(dirs), &why)) return b;
    note(LogCategory::Audio, "%s; running without sound", why.c_str());
    return std::make_unique<NullAudioBackend>();
}

}  // namespace ve::desktop
