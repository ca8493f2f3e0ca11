// A line of text. Its content size comes from the text, measured by the font metrics the
// rendering backend installs (an estimate until then); the backend rasterises the picture.
#pragma once
#include <functional>
#include <string>

#include "engine/sprite.h"

namespace ve {

class Label : public Sprite {
public:
    VE_CREATABLE
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    const char* typeName() const override { return "Label"; }
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& fontName() const { return font_; }
    float fontSize() const { return size_; }

    // (text, font, size) -> pixel size of the rendered line.
    using Metrics = std::function<Size(const std::string&, const std::string&, float)>;
    static void setMetrics(Metrics m);
    // (text, font, size, w, h) -> premultiplied RGBA of the line, white text.
    using Rasterizer = std::function<Image(const std::string&, const std::string&, float, int, int)>;
    static void setRasterizer(Rasterizer r);

private:
    Label(std::string text, std::string font, float size);
    void rebuild();
    std::string text_, font_;
    float size_;
};

}  // namespace ve
