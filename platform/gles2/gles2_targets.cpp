// Render textures: each is a framebuffer object, rendered from the quads it captured before the
// frame that shows it, and only when that content has changed. Pictures drawn only into render
// textures leave the GPU after the frame.
#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "platform/gles2/gles2_impl.h"

namespace ve::gles2 {

void GLES2Renderer::Impl::prepareRenderTextures(const std::vector<Quad>& qs, int depth) {
    Texture* last = nullptr;
    for (const Quad& q : qs) {
        if (!q.texture || q.texture == last) continue;
        last = q.texture;
        RenderTexture* rt = RenderTexture::forTexture(q.texture);
        if (!rt || std::find(seen.begin(), seen.end(), q.texture) != seen.end()) continue;
        seen.push_back(q.texture);
        TexInfo& info = textures[q.texture];
        info.renderTarget = true;
        if (!info.rendered || info.version != rt->contentVersion()) renderInto(rt, depth);
    }
}

void GLES2Renderer::Impl::collectPictures(const std::vector<Quad>& qs, int depth) {
    Texture* last = nullptr;
    for (const Quad& q : qs) {
        if (!q.texture || q.texture == last) continue;
        last = q.texture;
        if (RenderTexture* rt = RenderTexture::forTexture(q.texture)) {
            // One already rendered with its current content is not drawn into again this frame.
            auto known = textures.find(q.texture);
            bool current = known != textures.end() && known->second.rendered && known->second.version == rt->contentVersion();
            if (!current && depth < kMaxNesting) collectPictures(rt->capturedQuads(), depth + 1);
        } else if (!q.texture->hasImage()) {
            // Not on the GPU as it is now (never uploaded, or lost with a context): its pixels
            // are made again from its file or stand-in.
            auto known = textures.find(q.texture);
            bool current = known != textures.end() && known->second.uploaded && known->second.generation == q.texture->generation;
            if (!current) pending.push_back(q.texture);
        }
    }
}

void GLES2Renderer::Impl::renderInto(RenderTexture* rt, int depth) {
    Texture* tex = rt->getTexture();
    // Pictures drawn into this one come first, so their content is ready to sample.
    if (depth < kMaxNesting) prepareRenderTextures(rt->capturedQuads(), depth + 1);
    TexInfo& self = textures[tex];  // the map may have grown; look it up again

    Size win = Director::instance().windowSize();
    float sx = win.width > 0 ? float(sw) / win.width : 1.0f, sy = win.height > 0 ? float(sh) / win.height : 1.0f;
    int fw = std::clamp(int(std::lround(tex->pixelWidth() * sx)), 1, int(maxTextureSize));
    int fh = std::clamp(int(std::lround(tex->pixelHeight() * sy)), 1, int(maxTextureSize));
    if (!self.name || self.fw != fw || self.fh != fh) {
        if (!self.name) glGenTextures(1, &self.name);
        glBindTexture(GL_TEXTURE_2D, self.name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, fw, fh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        self.bytes = size_t(fw) * size_t(fh) * 4;
        if (!self.fbo) glGenFramebuffers(1, &self.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, self.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, self.name, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            logAs(LogLevel::Error, LogCategory::Render, "render texture framebuffer %dx%d is incomplete", fw, fh);
        self.fw = fw;
        self.fh = fh;
    }
    tex->gpuHandle = self.name;
    glBindFramebuffer(GL_FRAMEBUFFER, self.fbo);
    glViewport(0, 0, fw, fh);
    RgbaF c = rt->hasClearColor() ? rt->clearColor() : RgbaF{0, 0, 0, 0};
    glClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
    submit(rt->capturedQuads(), float(tex->pixelWidth()), float(tex->pixelHeight()), tex);
    for (const Quad& q : rt->capturedQuads())
        if (q.texture && !RenderTexture::forTexture(q.texture) &&
            std::find(intoTargets.begin(), intoTargets.end(), q.texture) == intoTargets.end())
            intoTargets.push_back(q.texture);
    self.version = rt->contentVersion();
    self.rendered = true;
    ++rtPasses;
}

void GLES2Renderer::Impl::releaseTargetOnlyPictures(const std::vector<Quad>& frame) {
    // A picture drawn only into a render texture (the layers under a still snapshot of them) is
    // not needed on the GPU until that render texture is drawn into again, which is rare; it
    // comes back from its file (or its kept pixels) then.
    for (Texture* t : intoTargets) {
        bool shown = std::any_of(frame.begin(), frame.end(), [t](const Quad& q) { return q.texture == t; });
        if (shown) continue;
        forget(t, true);
        t->gpuHandle = 0;
    }
    intoTargets.clear();
}

}  // namespace ve::gles2
