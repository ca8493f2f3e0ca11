// The game's music track as the build renders it: decoded with mpg123, the decoder SDL2_mixer
// plays MP3 with, it is a minute or more of music and wraps from its last sample to its first
// without a click; and the desktop mixer plays it, not the stand-in tune.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "platform/desktop/sdl_audio.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTrack = "sound 1 (bg_sound) (2).mp3";

#ifdef VELVET_MUSIC_DIR
const char* musicDir() { return VELVET_MUSIC_DIR; }
#else
const char* musicDir() { return nullptr; }
#endif

struct Pcm {
    long rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
    size_t frames() const { return channels ? samples.size() / size_t(channels) : 0; }
    float at(size_t frame, int ch) const { return samples[frame * size_t(channels) + size_t(ch)]; }
};

// The whole file as float samples, with mpg123's gapless reading (its default, as in SDL_mixer):
// the encoder's priming and padding, which the file's LAME tag counts, are left out.
Pcm decode(const std::string& path, std::string& why) {
    Pcm pcm;
    static const bool inited = mpg123_init() == MPG123_OK;
    if (!inited) {
        why = "mpg123 does not start";
        return pcm;
    }
    int err = 0;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) {
        why = mpg123_plain_strerror(err);
        return pcm;
    }
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT | MPG123_QUIET, 0.);
    if (mpg123_open(h, path.c_str()) != MPG123_OK) {
        why = mpg123_strerror(h);
        mpg123_delete(h);
        return pcm;
    }
    int encoding = 0;
    mpg123_getformat(h, &pcm.rate, &pcm.channels, &encoding);
    mpg123_format_none(h);
    mpg123_format(h, pcm.rate, pcm.channels, MPG123_ENC_FLOAT_32);
    std::vector<unsigned char> buf(1 << 16);
    for (;;) {
        size_t got = 0;
        int rc = mpg123_read(h, buf.data(), buf.size(), &got);
        const float* f = reinterpret_cast<const float*>(buf.data());
        pcm.samples.insert(pcm.samples.end(), f, f + got / sizeof(float));
        if (rc == MPG123_DONE) break;
        if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) {
            why = mpg123_strerror(h);
            break;
        }
    }
    mpg123_close(h);
    mpg123_delete(h);
    return pcm;
}

class MusicTrack : public ::testing::Test {
protected:
    void SetUp() override {
        if (!musicDir()) GTEST_SKIP() << "this build rendered no music track (FluidSynth, the GM sound font, sox or lame is missing)";
        path_ = fs::path(musicDir()) / kTrack;
        ASSERT_TRUE(fs::exists(path_)) << path_;
    }
    fs::path path_;
};

}  // namespace

TEST_F(MusicTrack, AMinuteOrMoreOfWholeBarsThatLoopsWithoutAClick) {
    std::string why;
    Pcm pcm = decode(path_.string(), why);
    ASSERT_TRUE(why.empty()) << why;
    ASSERT_EQ(pcm.rate, 44100);
    ASSERT_EQ(pcm.channels, 2);
    const size_t n = pcm.frames();
    EXPECT_GE(double(n) / double(pcm.rate), 60.0);
    // The score is in 4/4 at 100 beats a minute: a bar is 2.4 s. Exactly whole bars means no
    // encoder priming or padding was left in, or the loop would stumble by that much each time.
    EXPECT_EQ(n % 105840, 0u) << n << " samples";

    // Loud enough to be music, never clipping.
    float peak = 0;
    double sum = 0;
    for (float s : pcm.samples) {
        peak = std::max(peak, std::fabs(s));
        sum += double(s) * s;
    }
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(std::sqrt(sum / double(pcm.samples.size())), 0.03);

    // Across the wrap, from the last sample to the first, the wave goes on as it does inside the
    // file: its step and its change of step are no bigger than the largest ones in the 50 ms on
    // either side of the seam. A click (a jump, or a kink) stands out far above them.
    const size_t near = size_t(pcm.rate / 20);
    auto wrapped = [&](long i, int ch) { return pcm.at(size_t((i % long(n) + long(n)) % long(n)), ch); };
    for (int ch = 0; ch < pcm.channels; ++ch) {
        SCOPED_TRACE("channel " + std::to_string(ch));
        double step = 0, bend = 0;
        for (long i = 2; i < long(near); ++i) {
            for (long at : {i, long(n) - i + 1}) {
                const double d = wrapped(at, ch) - wrapped(at - 1, ch);
                const double dd = wrapped(at, ch) - 2 * wrapped(at - 1, ch) + wrapped(at - 2, ch);
                step = std::max(step, std::fabs(d));
                bend = std::max(bend, std::fabs(dd));
            }
        }
        ASSERT_GT(step, 0.0) << "silence at the seam proves nothing";
        const double seamStep = std::fabs(wrapped(0, ch) - wrapped(-1, ch));
        const double seamBend = std::max(std::fabs(wrapped(0, ch) - 2 * wrapped(-1, ch) + wrapped(-2, ch)),
                                         std::fabs(wrapped(1, ch) - 2 * wrapped(0, ch) + wrapped(-1, ch)));
        EXPECT_LE(seamStep, step);
        EXPECT_LE(seamBend, bend);
    }
}

// What the mixer sends to the device, kept by its post-mix hook.
std::vector<int16_t>* g_heard = nullptr;
void hear(void*, Uint8* stream, int len) {
    const auto* s = reinterpret_cast<const int16_t*>(stream);
    g_heard->insert(g_heard->end(), s, s + len / 2);
}

TEST_F(MusicTrack, TheDesktopMixerPlaysItAndWrapsAtItsEndWithoutAStumble) {
    std::string why;
    Pcm pcm = decode(path_.string(), why);
    ASSERT_TRUE(why.empty()) << why;
    const size_t n = pcm.frames();
    // SDL's file-writing driver without its delay: the mixer runs as fast as it can.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    auto b = ve::desktop::SdlMixerAudioBackend::open({musicDir()}, &why);
    ASSERT_TRUE(b) << why;
    std::vector<int16_t> heard;
    heard.reserve(2 * (n + 300000));
    SDL_LockAudio();
    g_heard = &heard;
    Mix_SetPostMix(hear, nullptr);
    b->playMusic(kTrack, true);
    SDL_UnlockAudio();
    EXPECT_FALSE(b->playingStandInTune());
    for (int i = 0; i < 1200; ++i) {
        SDL_LockAudio();
        const bool enough = heard.size() >= 2 * (n + 210000);
        SDL_UnlockAudio();
        if (enough) break;
        SDL_Delay(50);
    }
    SDL_LockAudio();
    Mix_SetPostMix(nullptr, nullptr);
    SDL_UnlockAudio();
    b.reset();
    for (const char* v : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"}) unsetenv(v);
    // The music begins with the first buffer the mixer fills after the call.
    size_t start = 0;
    while (start < heard.size() / 2 && heard[2 * start] == 0 && heard[2 * start + 1] == 0) ++start;
    ASSERT_LE(start, 44100u) << "the music begins a second late";
    ASSERT_GE(heard.size(), 2 * (start + n + 200000)) << "the mixer played too little";
    // The second time round is the first, sample for sample, from the sample after the last one:
    // nothing is added or left out where the track wraps.
    size_t differ = 0;
    for (size_t i = 0; i < 2 * 200000; ++i) differ += heard[2 * (start + n) + i] != heard[2 * start + i];
    EXPECT_EQ(differ, 0u) << "of " << 2 * 200000 << " samples after the wrap; the music began at frame " << start;
}
