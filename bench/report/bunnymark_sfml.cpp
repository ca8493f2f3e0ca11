// The bunnymark on SFML (the peer): the same picture, motion and sprite counts as ours, drawn
// the usual SFML way (one sf::Sprite per bunny) into an offscreen target of the design size,
// waiting for every frame to be drawn. Prints "COUNT MILLISECONDS_PER_FRAME" per count.
//
//   bunnymark-sfml COUNT...
#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bunny.h"

int main(int argc, char** argv) {
    sf::RenderTexture target;
    if (!target.create(unsigned(bunny::kAreaW), unsigned(bunny::kAreaH))) {
        std::fprintf(stderr, "bunnymark-sfml: no offscreen target (no display?)\n");
        return 1;
    }
    // SFML takes straight alpha; the picture's opaque pixels are the same either way.
    std::vector<uint8_t> px = bunny::picture();
    sf::Image img;
    img.create(bunny::kW, bunny::kH, px.data());
    sf::Texture tex;
    tex.loadFromImage(img);
    // Filtered like ours (bilinear): the same picture quality at sub-pixel positions.
    tex.setSmooth(true);
    for (int a = 1; a < argc; ++a) {
        int n = std::atoi(argv[a]);
        if (n <= 0) continue;
        auto herd = bunny::herd(n);
        std::vector<sf::Sprite> sprites(static_cast<size_t>(n), sf::Sprite(tex));
        for (auto& s : sprites) s.setOrigin(bunny::kW * 0.5f, bunny::kH * 0.5f);
        auto frame = [&] {
            bunny::step(herd);
            target.clear(sf::Color::Black);
            for (size_t i = 0; i < sprites.size(); ++i) {
                sprites[i].setPosition(herd[i].x, bunny::kAreaH - herd[i].y);
                target.draw(sprites[i]);
            }
            target.display();
            // Wait on the target's own context, so the frame's pixels are really there.
            if (!target.setActive(true)) std::abort();
            glFinish();
        };
        // The same measuring as ours: 5 frames to settle, then at least 10 frames and half a second.
        for (int i = 0; i < 5; ++i) frame();
        using clock = std::chrono::steady_clock;
        auto t0 = clock::now();
        int frames = 0;
        double secs = 0;
        while (frames < 10 || secs < 0.5) {
            frame();
            ++frames;
            secs = std::chrono::duration<double>(clock::now() - t0).count();
        }
        std::printf("%d %.4f\n", n, secs * 1000.0 / frames);
        std::fflush(stdout);
    }
    return 0;
}
