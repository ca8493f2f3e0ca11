// The bunnymark's picture and motion, shared by our engine's run and the peer's, so both draw
// the same pixels moving the same way.
#pragma once
#include <cstdint>
#include <vector>

namespace bunny {

constexpr int kW = 26, kH = 37;  // the classic bunny's size
constexpr float kAreaW = 768, kAreaH = 1024, kGravity = 0.5f;

// RGBA8, premultiplied, rows top first: a pale rounded body with two ears, transparent around.
inline std::vector<uint8_t> picture() {
    std::vector<uint8_t> px(size_t(kW) * kH * 4, 0);
    auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        uint8_t* p = &px[(size_t(y) * kW + size_t(x)) * 4];
        p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            bool ear = y < 14 && ((x >= 5 && x <= 9) || (x >= 16 && x <= 20));
            int dx = x - 13, dy = y - 25;
            bool body = y >= 13 && dx * dx * 144 + dy * dy * 169 <= 144 * 169;
            if (ear || body) put(x, y, 240, 232, 236);
            if (body && y == 22 && (x == 9 || x == 17)) put(x, y, 40, 30, 40);  // eyes
        }
    return px;
}

struct Bunny { float x, y, vx, vy; };

// The same start for both runs: a deterministic spread of speeds from the top left.
inline std::vector<Bunny> herd(int n) {
    std::vector<Bunny> v(static_cast<size_t>(n));
    uint32_t s = 12345;
    auto rnd = [&] {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        return float(s % 10000) / 10000.0f;
    };
    for (auto& b : v) b = {rnd() * kAreaW, kAreaH - rnd() * 200, rnd() * 8 - 4, rnd() * 5 - 2.5f};
    return v;
}

// One frame of motion: fall, bounce off the floor and the walls (y up, origin bottom left).
inline void step(std::vector<Bunny>& v) {
    for (auto& b : v) {
        b.x += b.vx;
        b.y += b.vy;
        b.vy -= kGravity;
        if (b.x > kAreaW) b.vx = -b.vx, b.x = kAreaW;
        else if (b.x < 0) b.vx = -b.vx, b.x = 0;
        if (b.y < 0) b.vy = -b.vy * 0.85f, b.y = 0;
        else if (b.y > kAreaH) b.vy = 0, b.y = kAreaH;
    }
}

}  // namespace bunny
