// Desktop audio: the stand-in tune, the SDL2_mixer backend on SDL's dummy device (real mixing,
// no sound card), the volume convention, and the fallback when there is no device at all.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/standin_tune.h"

using ve::desktop::SdlMixerAudioBackend;
namespace fs = std::filesystem;

// Checks the desktop sound path from the generated tune's samples up to the choice of audio
// driver. Samples and WAV bytes are examined directly. The mixer tests share a fixture that writes
// real files, opens the backend and hands it to the one AudioEngine; they then give orders through
// the engine and read the result from SDL_mixer's own global state. The last two tests need no
// fixture, one failing to open a device and one laying out folders to choose from. SDL_AUDIODRIVER
// and the engine outlive a single test, so whoever sets them clears them again.
TEST(StandInTune, AShortGentleLoopThatWrapsWithoutAClick) {
    ve::desktop::Tune t = ve::desktop::standInTune(22050);
    EXPECT_EQ(t.sampleRate, 22050);
    EXPECT_NEAR(t.seconds(), 8.0, 0.01);  // four bars at 120 beats a minute
    double sum = 0;
    int peak = 0;
    for (int16_t s : t.samples) {
        // Summed as double because one loud sample squared is already near 2^28, and an int would
        // overflow within a few samples.
        sum += double(s) * s;
        peak = std::max(peak, std::abs(int(s)));
    }
    double rms = std::sqrt(sum / double(t.samples.size()));
    EXPECT_GT(rms, 1500) << "audible";
    EXPECT_LE(peak, 16400) << "about half of full scale: background music, never clipping";
    EXPECT_GE(peak, 16000);
    // Every note fades to silence at its end, so the end meets the start.
    EXPECT_LT(std::abs(int(t.samples.front())), 64);
    EXPECT_LT(std::abs(int(t.samples.back())), 64);
    // No silent stretch longer than a tenth of a second anywhere (it is music, not a beep).
    int quiet = 0, longestQuiet = 0;
    for (int16_t s : t.samples) {
        // Counts the current run of near-silent samples; one sample at 100 or above starts it
        // again from 0. A wave crossing zero therefore makes only short runs, and the limit is
        // 2205 samples.
        quiet = std::abs(int(s)) < 100 ? quiet + 1 : 0;
        longestQuiet = std::max(longestQuiet, quiet);
    }
    EXPECT_LT(longestQuiet, 22050 / 10);
    EXPECT_EQ(ve::desktop::standInTune(22050).samples, t.samples) << "the same every time";
}

TEST(StandInTune, TheWavFileIsWhatAWavReaderExpects) {
    ve::desktop::Tune t = ve::desktop::standInTune(11025);
    std::vector<uint8_t> wav = ve::desktop::wavFile(t);
    // 44 bytes of header, then two bytes for each mono sample: 88200 samples would make 176444
    // bytes.
    ASSERT_EQ(wav.size(), 44 + t.samples.size() * 2);
    SDL_AudioSpec wavSpec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // The 1 makes SDL close the reader even when loading fails. The reader doesn't copy its
    // memory, so wav has to stay alive here, while buf is SDL's own allocation and goes back
    // through SDL_FreeWAV.
    ASSERT_TRUE(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1, &wavSpec, &buf, &len)) << SDL_GetError();
    EXPECT_EQ(wavSpec.freq, 11025);
    EXPECT_EQ(wavSpec.channels, 1);
    EXPECT_EQ(wavSpec.format, AUDIO_S16LSB);
    ASSERT_EQ(len, t.samples.size() * 2);
    EXPECT_EQ(std::memcmp(buf, wav.data() + 44, len), 0);
    SDL_FreeWAV(buf);
}

namespace {

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before the backend opens, since SDL picks its driver when audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = fs::temp_directory_path() / ("velvet_audio_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        auto wav = ve::desktop::wavFile(ve::desktop::standInTune(11025));
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the backend looks for it.
        std::ofstream(dir_ / "track.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), long(wav.size()));
        // The effect is as long as the whole tune, so it is still playing when a test asks about
        // its channel.
        std::ofstream(dir_ / "pop.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), long(wav.size()));
        std::ofstream(dir_ / "broken.mp3", std::ios::binary) << "this is not an mp3 file at all";
        std::string why;
        // The first folder doesn't exist, so finding the files also shows that a missing folder is
        // passed over.
        auto b = SdlMixerAudioBackend::open({"/nonexistent-assets", dir_.string()}, &why);
        ASSERT_TRUE(b) << why;
        // Taken before the move below: the engine then owns the backend, and this plain pointer is
        // good only until TearDown replaces it.
        backend_ = b.get();
        ve::AudioEngine::instance().reset();
        ve::AudioEngine::instance().setBackend(std::move(b));
    }
    void TearDown() override {
        ve::AudioEngine::instance().setBackend(nullptr);  // closes the device
        ve::AudioEngine::instance().reset();
        unsetenv("SDL_AUDIODRIVER");
        fs::remove_all(dir_);
    }
    fs::path dir_;
    SdlMixerAudioBackend* backend_ = nullptr;
};

}  // namespace

TEST_F(MixerTest, MissingOrBrokenMusicPlaysTheStandInTuneLooping) {
    ve::AudioEngine& a = ve::AudioEngine::instance();
    a.playMusic("sound 1 (bg_sound) (2).mp3", true);
    EXPECT_TRUE(backend_->playingStandInTune());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME) << "the engine's default level is full volume";

    // Unlike the first name, this file exists but cannot be decoded, so falling back has to cover
    // a failed load too.
    a.playMusic("broken.mp3", true);
    EXPECT_TRUE(backend_->playingStandInTune());
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    a.playMusic("track.wav", true);
    EXPECT_FALSE(backend_->playingStandInTune()) << "a real file wins";
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    a.pauseMusic();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    a.resumeMusic();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    a.stopMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(MixerTest, TheGamesVolumesMapOntoTheMixer) {
    ve::AudioEngine& a = ve::AudioEngine::instance();
    a.playMusic("track.wav", true);
    unsigned id = a.playSound("pop.wav");
    ASSERT_NE(id, 0u);
    // Ids are the mixer channel plus one, which leaves 0 for "not played". Without the check
    // above, 0 would become channel -1, which SDL_mixer takes as all channels.
    int channel = int(id) - 1;
    EXPECT_EQ(Mix_Playing(channel), 1);
    // Levels are held to 0..1 and scaled to the mixer's 0..128: 0.5 gives 64, 5.0 stops at 128 and
    // -3.0 at 0.
    struct Case {
        float set;
        int want;
    } cases[] = {{0.0f, 0}, {5.0f, MIX_MAX_VOLUME}, {1.0f, MIX_MAX_VOLUME}, {0.5f, 64}, {-3.0f, 0}};
    for (auto c : cases) {
        a.setMusicVolume(c.set);
        a.setSoundVolume(c.set);
        EXPECT_EQ(Mix_VolumeMusic(-1), c.want) << c.set;
        EXPECT_EQ(Mix_Volume(channel, -1), c.want) << c.set;
    }
    // An effect started after the switch plays at the switched volume.
    a.setSoundVolume(0.0f);
    unsigned second = a.playSound("pop.wav");
    ASSERT_NE(second, 0u);
    EXPECT_EQ(Mix_Volume(int(second) - 1, -1), 0);
}

TEST_F(MixerTest, EffectsPauseResumeStopAndAMissingEffectIsSkipped) {
    ve::AudioEngine& a = ve::AudioEngine::instance();
    unsigned id = a.playSound("pop.wav");
    ASSERT_NE(id, 0u);
    a.pauseSounds();
    EXPECT_EQ(Mix_Paused(int(id) - 1), 1);
    a.resumeSounds();
    EXPECT_EQ(Mix_Paused(int(id) - 1), 0);
    a.stopSounds();
    // Channel -1 counts the playing channels together, so 0 means no effect is left.
    EXPECT_EQ(Mix_Playing(-1), 0);

    EXPECT_EQ(a.playSound("no-such-effect.wav"), 0u);
    // Asked again so that a repeated request for a missing name is refused like the first.
    EXPECT_EQ(a.playSound("no-such-effect.wav"), 0u);
    EXPECT_EQ(backend_->find("../pop.wav"), "") << "names stay inside the asset folders";
    // This file exists on a Unix system, so the empty answer means the name was refused, not that
    // nothing was there.
    EXPECT_EQ(backend_->find("/etc/passwd"), "");
    EXPECT_EQ(backend_->find("pop.wav"), (dir_ / "pop.wav").string());
}

TEST(DesktopAudio, NoDeviceMeansTheNullBackendAndOneLine) {
    // SDL has no driver of this name, so opening audio fails even on a machine with a sound card.
    setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
    testing::internal::CaptureStderr();
    std::unique_ptr<ve::AudioBackend> b = ve::desktop::openDesktopAudio({});
    std::string err = testing::internal::GetCapturedStderr();
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_NE(dynamic_cast<ve::NullAudioBackend*>(b.get()), nullptr);
    EXPECT_NE(err.find("running without sound"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // The game goes on as if there were sound.
    b->playMusic("sound 1 (bg_sound) (2).mp3", true);
    b->setMusicVolume(1);
}

TEST(DesktopAudio, TheDriverIsChosenByWhatTheMachineHasWithoutProbing) {
    const fs::path root = fs::temp_directory_path() / ("velvet_audio_places_" + std::to_string(getpid()));
    struct Case {
        const char* what;
        const char* pulseServer;
        std::vector<std::string> runtimeFiles, soundDevices;
        std::optional<std::string> driver;
    };
    // ALSA names playback devices with a final p and capture devices with a final c. So pcmC0D3p
    // is enough for "alsa", while pcmC0D0c alone gives no driver. In the second case the socket
    // wins although a playback device is present.
    const Case cases[] = {
        {"a PulseAudio server named", "unix:/somewhere/native", {}, {}, ""},
        {"a PulseAudio socket", "", {"pulse/native"}, {"pcmC0D0p"}, ""},
        {"a PipeWire socket", "", {"pipewire-0"}, {}, ""},
        {"only a sound card", "", {"something-else"}, {"controlC0", "pcmC0D0c", "pcmC0D3p"}, "alsa"},
        {"a card that only records", "", {}, {"controlC0", "pcmC0D0c"}, std::nullopt},
        {"nothing at all", "", {}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's files, which would otherwise decide this one.
        fs::remove_all(root);
        ve::desktop::AudioPlaces places;
        places.pulseServer = c.pulseServer;
        places.runtimeDir = (root / "run").string();
        places.soundDevices = (root / "snd").string();
        for (const auto& f : c.runtimeFiles) {
            fs::create_directories((root / "run" / f).parent_path());
            // An empty regular file stands in for the socket, so the choice has to come from its
            // presence and not from connecting to it.
            std::ofstream(root / "run" / f) << "";
        }
        for (const auto& f : c.soundDevices) {
            // Made only when a device is listed, so the other cases also cover a sound folder that
            // doesn't exist.
            fs::create_directories(root / "snd");
            std::ofstream(root / "snd" / f) << "";
        }
        EXPECT_EQ(ve::desktop::chooseAudioDriver(places), c.driver);
    }
    fs::remove_all(root);
}
