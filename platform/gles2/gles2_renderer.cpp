// The frame and the renderer's public surface. The GL work lives beside this file (see
// gles2_impl.h for which file holds what).
#include <algorithm>
#include <cstring>

#include "platform/gles2/gles2_impl.h"

namespace ve::gles2 {

GLES2Renderer::GLES2Renderer() : impl_(std::make_unique<Impl>()) {}

GLES2Renderer::~GLES2Renderer() {
    if (Director::instance().renderer() == this) Director::instance().setRenderer(nullptr);
    if (impl_->ready) impl_->releaseGL();
    impl_->disownTextures();
}

bool GLES2Renderer::init(std::string* error) {
    if (impl_->ready) return true;
    if (!impl_->init(error)) return false;
    impl_->ownTextures();
    return true;
}

bool GLES2Renderer::isReady() const { return impl_->ready; }

void GLES2Renderer::setSurface(int width, int height, uint32_t fbo) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width != impl_->sw || height != impl_->sh || fbo != impl_->target) impl_->fresh = true;
    impl_->sw = width;
    impl_->sh = height;
    impl_->target = fbo;
}

int GLES2Renderer::surfaceWidth() const { return impl_->sw; }
int GLES2Renderer::surfaceHeight() const { return impl_->sh; }
void GLES2Renderer::setClearColor(RgbaF c) {
    impl_->clear = c;
    impl_->fresh = true;
}
bool GLES2Renderer::wantsFrame() const { return impl_->fresh; }
void GLES2Renderer::keepFrame() {
    // The surface still holds the last frame: whatever reads it after a frame reads that.
    if (impl_->ready && impl_->after) impl_->after();
}
void GLES2Renderer::setAfterFrame(std::function<void()> fn) { impl_->after = std::move(fn); }

void GLES2Renderer::drawFrame(const RenderQueue& q) {
    Impl& m = *impl_;
    if (!m.ready) return;
    m.drawCalls = 0;
    m.quads = 0;
    m.fresh = false;
    m.seen.clear();
    m.intoTargets.clear();
    // Pictures this frame shows for the first time are made all at once, before the first
    // draw needs one.
    m.pending.clear();
    m.collectPictures(q.quads(), 0);
    if (!m.pending.empty()) TextureCache::instance().preparePixels(m.pending);
    m.prepareRenderTextures(q.quads(), 0);
    unsigned rtCalls = m.drawCalls, rtQuads = m.quads;

    glBindFramebuffer(GL_FRAMEBUFFER, m.target);
    glViewport(0, 0, m.sw, m.sh);
    RgbaF c = m.clear;
    glClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
    Size win = Director::instance().windowSize();
    m.submit(q.quads(), win.width > 0 ? win.width : float(m.sw), win.height > 0 ? win.height : float(m.sh), nullptr);
    // The figures describe the frame itself; render texture passes are counted apart.
    m.drawCalls -= rtCalls;
    m.quads -= rtQuads;
    if (!m.intoTargets.empty()) m.releaseTargetOnlyPictures(q.quads());
    if (m.after) m.after();
}

void GLES2Renderer::finishFrame() { glFinish(); }

bool GLES2Renderer::readPixels(Image& out) const {
    if (!impl_->ready) return false;
    int w = impl_->sw, h = impl_->sh;
    std::vector<uint8_t> raw(size_t(w) * size_t(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->target);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    out.width = w;
    out.height = h;
    out.rgba.resize(raw.size());
    const size_t row = size_t(w) * 4;
    for (int y = 0; y < h; ++y) std::memcpy(&out.rgba[size_t(y) * row], &raw[size_t(h - 1 - y) * row], row);
    return true;
}

unsigned GLES2Renderer::lastDrawCalls() const { return impl_->drawCalls; }
unsigned GLES2Renderer::lastQuads() const { return impl_->quads; }
unsigned GLES2Renderer::uploads() const { return impl_->uploads; }
size_t GLES2Renderer::textureBytes() const {
    size_t n = 0;
    for (const auto& [t, info] : impl_->textures) n += info.bytes;
    return n;
}
unsigned GLES2Renderer::renderTexturePasses() const { return impl_->rtPasses; }

}  // namespace ve::gles2
