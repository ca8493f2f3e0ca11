// GPU copies of pictures and their lifetimes: uploaded on first draw (the visible part only),
// forgotten when the texture is destroyed, and all forgotten at once after a lost context.
#include <string>

#include "engine/log.h"
#include "platform/gles2/gles2_impl.h"

namespace ve::gles2 {
namespace {
GLES2Renderer::Impl* live = nullptr;  // the renderer that owns the current context's textures
void onTextureDestroyed(Texture* t) {
    if (live) live->forget(t, true);
}
}  // namespace

void GLES2Renderer::Impl::ownTextures() {
    live = this;
    Texture::setDestroyListener(onTextureDestroyed);
}

void GLES2Renderer::Impl::disownTextures() {
    if (live != this) return;
    live = nullptr;
    Texture::setDestroyListener(nullptr);
}

void GLES2Renderer::Impl::forget(Texture* t, bool deleteObjects) {
    auto it = textures.find(t);
    if (it == textures.end()) return;
    if (deleteObjects) {
        if (it->second.name) glDeleteTextures(1, &it->second.name);
        if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
    }
    textures.erase(it);
}

GLuint GLES2Renderer::Impl::textureFor(Texture* t) {
    if (!t) return white;
    auto found = textures.find(t);
    if (found != textures.end() && found->second.renderTarget) return found->second.name ? found->second.name : white;
    if (RenderTexture::forTexture(t)) return white;  // a render texture not prepared (nesting too deep)

    TexInfo& info = textures[t];
    if (info.uploaded && info.generation == t->generation) return info.name;
    // Only the visible part goes to the GPU: a full-window overlay that shows a necklace costs
    // the necklace's pixels. Decoded, or drawn for a stand-in, on first use.
    const Image& img = t->visiblePixels();
    if (!info.name) {
        glGenTextures(1, &info.name);
        glBindTexture(GL_TEXTURE_2D, info.name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, info.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool sound = img.width > 0 && img.height > 0 && img.rgba.size() == size_t(img.width) * size_t(img.height) * 4;
    if (sound && (img.width > maxTextureSize || img.height > maxTextureSize)) {
        logAs(LogLevel::Warning, LogCategory::Render, "\"%s\" is %dx%d, larger than this GPU's %d; drawn blank",
              t->name().c_str(), img.width, img.height, int(maxTextureSize));
        sound = false;
    }
    // Drawn blank, the picture no longer hides what lies under it (from the next frame on).
    if (!sound && t->isOpaque()) {
        t->setOpaque(false);
        Director::instance().redrawNextFrame();
    }
    if (sound) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
        info.bytes = img.rgba.size();
    } else {
        const uint8_t clear[4] = {0, 0, 0, 0};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
        info.bytes = sizeof clear;
    }
    info.uploaded = true;
    info.generation = t->generation;
    t->gpuHandle = info.name;
    ++uploads;
    // The GPU holds the pixels now; a picture that comes from a file or a stand-in is made
    // again from there if the context is lost.
    t->releasePixels();
    return info.name;
}

void GLES2Renderer::reloadAll() {
    Impl& m = *impl_;
    // Every name belongs to the lost context: forget them, never delete them in the new one.
    for (auto& [t, info] : m.textures) t->gpuHandle = 0;
    m.textures.clear();
    m.program = m.vbo = m.ibo = m.white = 0;
    m.ready = false;
    m.fresh = true;
    std::string error;
    if (!m.init(&error)) {
        logAs(LogLevel::Error, LogCategory::Render, "cannot rebuild after a lost context: %s", error.c_str());
        return;
    }
    m.ownTextures();
    // Pictures come back lazily, as the next frames draw them (decoded again from their files,
    // the CPU copies having been dropped at upload); render textures are re-rendered from what
    // they captured.
}

}  // namespace ve::gles2
