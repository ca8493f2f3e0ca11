/*
 * Reads sound files into memory and hands their bytes to the JavaScript audio functions. Music is
 * read again on each playMusic(), while an effect is loaded once and then replayed by the id kept
 * in effects_. A track still awaited is announced without bytes, and arrived() delivers them later
 * if pendingMusic_ still names it.
 */
#include "apps/web/audio.h"

#include <fstream>
#include <iterator>

#include "engine/log.h"
#include "engine/texture.h"
#include "platform/desktop/standin_tune.h"

// The JavaScript side (audio.js).
extern "C" {
void velvet_audio_music(const unsigned char* bytes, int size, int loop, int standIn);
void velvet_audio_music_bytes(const unsigned char* bytes, int size, int standIn);
void velvet_audio_music_pause();
void velvet_audio_music_resume();
void velvet_audio_music_stop();
void velvet_audio_music_volume(float v01);
int velvet_audio_effect_load(const unsigned char* bytes, int size);
void velvet_audio_effect_play(int id, int loop);
void velvet_audio_effects_pause();
void velvet_audio_effects_resume();
void velvet_audio_effects_stop();
void velvet_audio_effects_volume(float v01);
}

namespace ve::web {

// A file that is missing, unreadable or of zero length gives the same empty vector, which callers
// take as missing.
std::vector<unsigned char> WebAudioBackend::read(const std::string& file) const {
    const std::string path = ve::findAssetFile(dirs_, file);
    if (path.empty()) return {};
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void WebAudioBackend::playMusic(const std::string& file, bool loop) {
    std::vector<unsigned char> bytes = read(file);
    // A new request replaces the held one, so a late arrived() for the old track cannot override
    // this music.
    pendingMusic_.clear();
    if (bytes.empty() && awaited_ && awaited_(file)) {
        // Held where it is (playing, paused, stopped) until its bytes come.
        pendingMusic_ = file;
        // The loop flag has to go now, because velvet_audio_music_bytes() takes none.
        velvet_audio_music(nullptr, 0, loop ? 1 : 0, 0);
        return;
    }
    bool standIn = bytes.empty();
    if (standIn) {
        logAs(LogLevel::Warning, LogCategory::Audio, "%s not found, playing the stand-in tune", file.c_str());
        const std::vector<uint8_t>& wav = ve::desktop::standInWav();
        bytes.assign(wav.begin(), wav.end());
    }
    velvet_audio_music(bytes.data(), int(bytes.size()), loop ? 1 : 0, standIn ? 1 : 0);
}

void WebAudioBackend::arrived(const std::string& file) {
    // With nothing held, pendingMusic_ is empty and an empty name would match it, hence the first
    // test.
    if (file.empty() || file != pendingMusic_) return;
    pendingMusic_.clear();
    std::vector<unsigned char> bytes = read(file);
    bool standIn = bytes.empty();
    if (standIn) {
        logAs(LogLevel::Warning, LogCategory::Audio, "%s not found, playing the stand-in tune", file.c_str());
        const std::vector<uint8_t>& wav = ve::desktop::standInWav();
        bytes.assign(wav.begin(), wav.end());
    }
    velvet_audio_music_bytes(bytes.data(), int(bytes.size()), standIn ? 1 : 0);
}

void WebAudioBackend::pauseMusic() { velvet_audio_music_pause(); }
void WebAudioBackend::resumeMusic() { velvet_audio_music_resume(); }
void WebAudioBackend::stopMusic() { velvet_audio_music_stop(); }
void WebAudioBackend::setMusicVolume(float v01) { velvet_audio_music_volume(v01); }

unsigned WebAudioBackend::playSound(const std::string& file, bool loop) {
    auto it = effects_.find(file);
    if (it == effects_.end()) {
        std::vector<unsigned char> bytes = read(file);
        int id = bytes.empty() ? 0 : velvet_audio_effect_load(bytes.data(), int(bytes.size()));
        // An id of 0 is kept too, so a missing effect is not searched for on every call.
        it = effects_.emplace(file, id).first;
    }
    if (it->second == 0) return 0;  // a missing effect is skipped
    velvet_audio_effect_play(it->second, loop ? 1 : 0);
    // The id belongs to the file, not to this playback: playing one file twice returns the same
    // number.
    return unsigned(it->second);
}

void WebAudioBackend::pauseSounds() { velvet_audio_effects_pause(); }
void WebAudioBackend::resumeSounds() { velvet_audio_effects_resume(); }
void WebAudioBackend::stopSounds() { velvet_audio_effects_stop(); }
void WebAudioBackend::setSoundVolume(float v01) { velvet_audio_effects_volume(v01); }

}  // namespace ve::web
