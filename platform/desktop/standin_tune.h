// The stand-in for a missing music file: a short, gentle loop generated in memory (an arpeggio
// over C - Am - F - G with a soft bass), so the game is never silent where its track is absent.
// Every note fades out before its end, so the loop wraps without a click.
#pragma once
#include <cstdint>
#include <vector>

namespace ve::desktop {

struct Tune {
    int sampleRate = 0;
    std::vector<int16_t> samples;  // mono
    double seconds() const { return sampleRate ? double(samples.size()) / sampleRate : 0; }
};

// The same samples on every call.
Tune standInTune(int sampleRate = 22050);

// A complete RIFF/WAVE file (PCM, 16-bit, mono) holding the tune, for any loader that reads WAV.
std::vector<uint8_t> wavFile(const Tune& t);

// The stand-in as a WAV file at the default rate, made the first time it is asked for and kept
// for the rest of the process (a player that falls back to it again pays nothing).
const std::vector<uint8_t>& standInWav();

}  // namespace ve::desktop
