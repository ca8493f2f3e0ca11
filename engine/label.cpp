/*
 * Turns text into a sprite picture. Creating a label or changing its string measures the text,
 * makes a texture of that size and lets the rasterizer, when one is installed, fill it. Both hooks
 * are process-wide, and replacing one leaves existing pictures alone.
 */
#include "engine/label.h"

#include <cmath>

namespace ve {
namespace {
Label::Metrics& metrics() {
    // Counts bytes, not glyphs: 3 bytes at size 16 give 26.4 by 19.2, rounded up to 27 by 20.
    static Label::Metrics m = [](const std::string& text, const std::string&, float size) {
        // A readable estimate for sans-serif text until the backend measures the real font.
        return Size(std::ceil(float(text.size()) * size * 0.55f), std::ceil(size * 1.2f));
    };
    return m;
}
Label::Rasterizer& rasterizer() {
    static Label::Rasterizer r;
    return r;
}
}  // namespace

void Label::setMetrics(Metrics m) { metrics() = std::move(m); }
void Label::setRasterizer(Rasterizer r) { rasterizer() = std::move(r); }

Label::Label(std::string text, std::string font, float size) : text_(std::move(text)), font_(std::move(font)), size_(size) {}

Label* Label::create(const std::string& text, const std::string& font, float size) {
    Label* l = makeAutoreleased<Label>(text, font, size);
    l->rebuild();
    return l;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    rebuild();
}

void Label::rebuild() {
    Size s = metrics()(text_, font_, size_);
    // Empty text measures zero wide under the estimate, yet the texture still gets one pixel.
    int w = std::max(1, int(s.width)), h = std::max(1, int(s.height));
    RefPtr<Texture> tex(Texture::create("label:" + text_, w, h));
    if (rasterizer()) tex->setImage(rasterizer()(text_, font_, size_, w, h));
    showPicture(tex.get());
}

}  // namespace ve
