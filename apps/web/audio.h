// Sound in the browser: the music track and the effects played through Web Audio by a small
// JavaScript library (audio.js). The bytes are read here from the packaged files (a missing music
// file becomes the generated stand-in tune) and decoded by the browser. Browsers refuse to start
// audio before the visitor's first gesture, so the library holds what should be playing and
// starts it on the first touch, click or key.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace ve::web {

class WebAudioBackend : public AudioBackend {
public:
    explicit WebAudioBackend(std::vector<std::string> searchDirs) : dirs_(std::move(searchDirs)) {}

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

    // Files the page is still downloading: a music track asked for before its file is in is held
    // silent (no stand-in tune, no missing-file line) and starts when arrived() names it.
    void setAwaited(std::function<bool(const std::string&)> awaited) { awaited_ = std::move(awaited); }
    // The page has written `file`, or given up on it (then the stand-in tune plays, as for any
    // missing track).
    void arrived(const std::string& file);

private:
    std::function<bool(const std::string&)> awaited_;
    std::string pendingMusic_;  // the track held until its file is in
    // The file's bytes from the first search folder that has it; empty when none has.
    std::vector<unsigned char> read(const std::string& file) const;
    std::vector<std::string> dirs_;
    std::map<std::string, int> effects_;  // file -> the library's sound id (0: missing)
};

}  // namespace ve::web
