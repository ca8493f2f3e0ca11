/*
 * Connects the engine's picture and label hooks to the drawing functions of this folder, by way of
 * small forwarding callbacks that capture nothing and so depend on no object's lifetime.
 */
#include "platform/pictures/pictures.h"

#include "engine/label.h"
#include "engine/texture.h"

namespace ve::pictures {

void installImageProvider() {
    ImageProvider p;
    // The texture cache writes the one log line naming the picture and the reason.
    p.decode = [](const std::string& path, Image& out, std::string* why) { return decodeImageFile(path, out, why); };
    p.drawStandIn = [](const std::string& name, int w, int h) { return drawStandInNamed(name, w, h); };
    p.standInBounds = [](const std::string& name, int w, int h) { return standInBounds(name, w, h); };
    p.standInPart = [](const std::string& name, int w, int h, const Rect& part) { return standInPart(name, w, h, part); };
    // The provider is moved out of here, so its four callbacks have to be set before this call.
    TextureCache::instance().setImageProvider(std::move(p));
    Label::setMetrics([](const std::string& text, const std::string& font, float size) { return measureText(text, font, size); });
    Label::setRasterizer([](const std::string& text, const std::string& font, float size, int w, int h) {
        return rasterizeText(text, font, size, w, h);
    });
}

}  // namespace ve::pictures
