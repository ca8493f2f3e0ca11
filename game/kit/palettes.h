// The colour palettes of the look. Each entry is numbered by the item number that selects it,
// which is also the value the look global of that category holds. The makeup table shows and
// applies these; the dress-up scene draws the same look from the same palettes, except for the
// few entries where its own pictures need another colour (see dressup*).
#pragma once
#include <span>

#include "engine/base.h"

namespace kit {

struct Palette {
    int first;  // number of the first entry
    std::span<const ve::Rgb> colours;
    // Entry n, or null when the palette has no entry n.
    const ve::Rgb* entry(int n) const {
        const int i = n - first;
        return i >= 0 && i < int(colours.size()) ? &colours[size_t(i)] : nullptr;
    }
    int last() const { return first + int(colours.size()) - 1; }
};

// The makeup table's palettes.
extern const Palette eyePalette;       // 0..29: eye lens, eyelashes (entry t - 1), eyeliner (t - 1)
extern const Palette lipstickPalette;  // 0..29
extern const Palette blushPalette;     // 1..29
extern const Palette eyebrowPalette;   // 1..30
extern const Palette eyeshadowPalette; // 1..29

// The dress-up scene's: the makeup palettes with its own blush 3 and 30, no lipstick 0 and its
// own eyebrow 23.
extern const Palette dressupEyePalette;
extern const Palette dressupLipstickPalette;   // 1..29
extern const Palette dressupBlushPalette;      // 1..30
extern const Palette dressupEyebrowPalette;    // 1..30
extern const Palette dressupEyeshadowPalette;  // 1..29

}  // namespace kit
