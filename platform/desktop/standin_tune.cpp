#include "platform/desktop/standin_tune.h"

#include <algorithm>
#include <cmath>

namespace ve::desktop {
namespace {

constexpr double kBpm = 120;
constexpr int kBars = 4, kStepsPerBar = 8;  // eighth notes
constexpr double kPi = 3.14159265358979323846;

double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Each bar's chord, four notes low to high (MIDI numbers), and the order they are picked in.
constexpr int kChords[kBars][4] = {
    {60, 64, 67, 72},  // C
    {57, 60, 64, 69},  // Am
    {53, 57, 60, 65},  // F
    {55, 59, 62, 67},  // G
};
constexpr int kPattern[kStepsPerBar] = {0, 1, 2, 3, 2, 1, 2, 3};

// Adds one note: a few soft harmonics, a quick attack, an exponential decay and a short fade to
// silence at the note's end.
void addNote(std::vector<double>& out, int rate, size_t start, size_t length, double hz, double gain, double decay) {
    const size_t attack = size_t(rate * 0.006), fade = size_t(rate * 0.012);
    for (size_t i = 0; i < length && start + i < out.size(); ++i) {
        double t = double(i) / rate;
        double env = std::exp(-t * decay);
        if (i < attack) env *= double(i) / attack;
        if (i + fade > length) env *= double(length - i) / fade;
        double ph = 2 * kPi * hz * t;
        double v = std::sin(ph) + 0.3 * std::sin(2 * ph) + 0.08 * std::sin(3 * ph);
        out[start + i] += gain * env * v;
    }
}

}  // namespace

Tune standInTune(int rate) {
    Tune t;
    t.sampleRate = rate;
    const size_t step = size_t(std::lround(rate * 60.0 / kBpm / 2));  // one eighth note
    std::vector<double> mix(step * kStepsPerBar * kBars, 0.0);
    for (int bar = 0; bar < kBars; ++bar) {
        size_t barStart = size_t(bar) * kStepsPerBar * step;
        for (int s = 0; s < kStepsPerBar; ++s)
            addNote(mix, rate, barStart + s * step, step, midiHz(kChords[bar][kPattern[s]] + 12), 0.35, 5.0);
        // The chord's root two octaves down, held for half a bar, twice.
        for (int half = 0; half < 2; ++half)
            addNote(mix, rate, barStart + half * 4 * step, 4 * step, midiHz(kChords[bar][0] - 12), 0.45, 1.5);
    }
    double peak = 0;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    // About -6 dB below full scale: background music, not a fanfare.
    double scale = peak > 0 ? 0.5 * 32767 / peak : 0;
    t.samples.reserve(mix.size());
    for (double v : mix) t.samples.push_back(int16_t(std::lround(v * scale)));
    return t;
}

std::vector<uint8_t> wavFile(const Tune& t) {
    std::vector<uint8_t> f;
    auto u32 = [&f](uint32_t v) {
        for (int i = 0; i < 4; ++i) f.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&f](uint16_t v) {
        f.push_back(uint8_t(v));
        f.push_back(uint8_t(v >> 8));
    };
    auto tag = [&f](const char* s) {
        for (int i = 0; i < 4; ++i) f.push_back(uint8_t(s[i]));
    };
    const uint32_t dataBytes = uint32_t(t.samples.size() * 2);
    f.reserve(44 + dataBytes);  // the header and the samples, written once
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(uint32_t(t.sampleRate));
    u32(uint32_t(t.sampleRate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (int16_t s : t.samples) u16(uint16_t(s));
    return f;
}

const std::vector<uint8_t>& standInWav() {
    static const std::vector<uint8_t> wav = wavFile(standInTune());
    return wav;
}

}  // namespace ve::desktop
