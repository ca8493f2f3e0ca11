// The OpenGL ES 2.0 renderer shared by every real target (Android surface, desktop window,
// headless EGL). It draws the director's render queue: one shader for tinted textured quads
// (untextured quads use a white texel), premultiplied alpha throughout, consecutive quads that
// share texture and blend function merged into one draw call. Render textures are framebuffer
// objects, rendered from their captured content before the frame that shows them. After a lost
// context, reloadAll() forgets every GPU object and rebuilds them on the next frame.
//
// The renderer needs a current GL context for init(), drawFrame() and reloadAll(); it never
// creates one itself.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/director.h"
#include "engine/texture.h"

namespace ve::gles2 {

class GLES2Renderer : public Renderer {
public:
    GLES2Renderer();
    ~GLES2Renderer() override;
    GLES2Renderer(const GLES2Renderer&) = delete;
    GLES2Renderer& operator=(const GLES2Renderer&) = delete;

    // Compiles the shader and creates the buffers; false (with a message) if the context cannot.
    bool init(std::string* error = nullptr);
    bool isReady() const;

    // Where frames go: a surface of w x h pixels, framebuffer `fbo` (0: the window's own). The
    // 768 x 1024 design space is stretched over it (exact fit).
    void setSurface(int width, int height, uint32_t fbo = 0);
    int surfaceWidth() const;
    int surfaceHeight() const;
    void setClearColor(RgbaF c);

    void drawFrame(const RenderQueue& q) override;
    // An unchanged frame: nothing is drawn; the after-frame hook still runs on what is shown.
    void keepFrame() override;
    bool wantsFrame() const override;
    // The context was re-created: every old GL name is invalid. Forgets them without deleting,
    // recompiles the shader and re-uploads textures and re-renders render textures lazily.
    void reloadAll() override;
    void finishFrame() override;

    // Runs after every drawn frame, while its pixels are still on the surface (screenshots).
    void setAfterFrame(std::function<void()> fn);
    // The surface's pixels, top row first, RGBA8 as they are in the framebuffer.
    bool readPixels(Image& out) const;

    // What the last frame sent to GL.
    unsigned lastDrawCalls() const;
    unsigned lastQuads() const;
    // Number of texture uploads since start (tests check re-uploads after a context loss).
    unsigned uploads() const;
    size_t textureBytes() const override;
    unsigned renderTexturePasses() const;

    struct Impl;  // opaque; GL state lives in gles2_impl.h, private to the renderer's sources

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace ve::gles2
