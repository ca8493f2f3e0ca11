#include "platform/gles2/gles2_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/log.h"
#include "engine/render_queue.h"
#include "engine/render_texture.h"

namespace ve::gles2 {
namespace {

// 16-bit indices reach 65536 vertices: at most this many quads per draw call. A build may ask
// for fewer: WebGL on SwiftShader draws one batch of 10,000 quads some fifteen times slower than
// three batches of 4,096 (the web build does).
#ifndef VELVET_MAX_QUADS_PER_DRAW
#define VELVET_MAX_QUADS_PER_DRAW 16384
#endif
constexpr unsigned kMaxQuadsPerDraw = VELVET_MAX_QUADS_PER_DRAW;
static_assert(kMaxQuadsPerDraw > 0 && kMaxQuadsPerDraw <= 16384, "16-bit indices reach 16384 quads");
constexpr int kMaxNesting = 4;  // render textures drawn into render textures

const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_projection;  // xy: scale, zw: offset, design units to clip space
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Textures and the tint are both premultiplied, so their product is a premultiplied colour.
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

struct Vertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};
static_assert(sizeof(Vertex) == 20);

struct TexInfo {
    GLuint name = 0;
    uint32_t generation = 0;
    bool uploaded = false;
    // Render texture targets.
    bool renderTarget = false;
    GLuint fbo = 0;
    int fw = 0, fh = 0;
    unsigned version = 0;
    bool rendered = false;
    size_t bytes = 0;  // GPU memory of the texture object
};

GLuint compile(GLenum type, const char* src, std::string* error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {};
        glGetShaderInfoLog(s, sizeof buf - 1, nullptr, buf);
        if (error) *error = std::string("shader does not compile: ") + buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The sources carry premultiplied colour, so a blend asking for "source alpha" as the source
// factor already has it in the colour; applying it again would darken every edge.
GLenum sourceFactor(BlendFactor f) { return f == BlendFactor::SrcAlpha ? GL_ONE : GLenum(f); }

}  // namespace

struct GLES2Renderer::Impl {
    bool ready = false;
    GLuint program = 0, vbo = 0, ibo = 0, white = 0;
    GLint aPos = -1, aUV = -1, aColor = -1, uProjection = -1, uTexture = -1;
    GLint maxTextureSize = 2048;
    int sw = 768, sh = 1024;
    GLuint target = 0;
    RgbaF clear{0, 0, 0, 1};
    std::unordered_map<Texture*, TexInfo> textures;
    // Kept from frame to frame, so a steady frame allocates nothing.
    std::vector<Vertex> verts;
    std::vector<const Quad*> drawn;
    std::vector<Texture*> seen;  // render textures prepared this frame
    unsigned drawCalls = 0, quads = 0, uploads = 0, rtPasses = 0;
    bool fresh = true;  // the surface has not been drawn since it changed
    std::function<void()> after;

    bool init(std::string* error);
    void releaseGL();
    void forget(Texture* t, bool deleteObjects);
    GLuint textureFor(Texture* t);
    void prepareRenderTextures(const std::vector<Quad>& qs, int depth);
    void collectPictures(const std::vector<Quad>& qs, int depth);
    std::vector<Texture*> pending;  // pictures of this frame still without pixels
    std::vector<Texture*> intoTargets;  // pictures drawn into render textures this frame
    void releaseTargetOnlyPictures(const std::vector<Quad>& frame);
    void renderInto(RenderTexture* rt, int depth);
    void submit(const std::vector<Quad>& qs, float projW, float projH, const Texture* skip);
    void drawBatch(size_t firstVertex, size_t quadCount);
};

namespace {
GLES2Renderer::Impl* live = nullptr;  // the renderer that owns the current context's textures
void onTextureDestroyed(Texture* t) {
    if (live) live->forget(t, true);
}
}  // namespace

bool GLES2Renderer::Impl::init(std::string* error) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {};
        glGetProgramInfoLog(program, sizeof buf - 1, nullptr, buf);
        if (error) *error = std::string("shader does not link: ") + buf;
        glDeleteProgram(program);
        program = 0;
        return false;
    }
    aPos = glGetAttribLocation(program, "a_position");
    aUV = glGetAttribLocation(program, "a_texCoord");
    aColor = glGetAttribLocation(program, "a_color");
    uProjection = glGetUniformLocation(program, "u_projection");
    uTexture = glGetUniformLocation(program, "u_texture");

    std::vector<uint16_t> idx(size_t(kMaxQuadsPerDraw) * 6);
    for (unsigned i = 0; i < kMaxQuadsPerDraw; ++i) {
        uint16_t b = uint16_t(i * 4);
        uint16_t* p = &idx[size_t(i) * 6];
        p[0] = b; p[1] = uint16_t(b + 1); p[2] = uint16_t(b + 2);
        p[3] = uint16_t(b + 2); p[4] = uint16_t(b + 1); p[5] = uint16_t(b + 3);
    }
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint16_t)), idx.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vbo);

    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);

    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        if (error) *error = "GL error " + std::to_string(e) + " while creating the renderer's objects";
        return false;
    }
    ready = true;
    return true;
}

void GLES2Renderer::Impl::releaseGL() {
    for (auto& [t, info] : textures) {
        if (info.name) glDeleteTextures(1, &info.name);
        if (info.fbo) glDeleteFramebuffers(1, &info.fbo);
        t->gpuHandle = 0;
    }
    textures.clear();
    if (program) glDeleteProgram(program);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
    if (white) glDeleteTextures(1, &white);
    program = vbo = ibo = white = 0;
    ready = false;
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

void GLES2Renderer::Impl::drawBatch(size_t firstVertex, size_t quadCount) {
    const GLsizei stride = sizeof(Vertex);
    const char* base = reinterpret_cast<const char*>(firstVertex * sizeof(Vertex));
    glVertexAttribPointer(GLuint(aPos), 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex, x));
    glVertexAttribPointer(GLuint(aUV), 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex, u));
    glVertexAttribPointer(GLuint(aColor), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(Vertex, r));
    glDrawElements(GL_TRIANGLES, GLsizei(quadCount * 6), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls;
}

void GLES2Renderer::Impl::submit(const std::vector<Quad>& qs, float projW, float projH, const Texture* skip) {
    // Vertices first, for the whole list, so the buffer is sent to GL once.
    verts.clear();
    verts.reserve(qs.size() * 4);
    drawn.clear();
    drawn.reserve(qs.size());
    for (const Quad& q : qs) {
        if (skip && q.texture == skip) continue;  // a picture cannot be drawn into itself
        if (q.color.a == 0 || q.w == 0 || q.h == 0) {
            // Still part of the batch structure only if drawn; nothing to see here.
            continue;
        }
        float u0 = 0.5f, u1 = 0.5f, vTop = 0.5f, vBottom = 0.5f;
        if (q.texture) {
            auto known = textures.find(q.texture);
            if ((known != textures.end() && known->second.renderTarget) || RenderTexture::forTexture(q.texture)) {
                float tw = float(std::max(1, q.texture->pixelWidth())), th = float(std::max(1, q.texture->pixelHeight()));
                // A framebuffer's first row is the bottom of the picture.
                u0 = q.uv.minX() / tw;
                u1 = q.uv.maxX() / tw;
                vTop = 1.0f - q.uv.minY() / th;
                vBottom = 1.0f - q.uv.maxY() / th;
            } else {
                // The GL texture holds the picture's visible part only (uploaded in the batch
                // loop below, before anything samples it; its rectangle is known already).
                const Rect& part = q.texture->visibleRect();
                float px = part.minX(), py = part.minY();
                float pw = std::max(1.0f, part.size.width), ph = std::max(1.0f, part.size.height);
                u0 = (q.uv.minX() - px) / pw;
                u1 = (q.uv.maxX() - px) / pw;
                vTop = (q.uv.minY() - py) / ph;
                vBottom = (q.uv.maxY() - py) / ph;
            }
            if (q.flipX) std::swap(u0, u1);
            if (q.flipY) std::swap(vTop, vBottom);
        }
        unsigned a = q.color.a;
        uint8_t r = uint8_t((q.color.r * a + 127) / 255), g = uint8_t((q.color.g * a + 127) / 255),
                b = uint8_t((q.color.b * a + 127) / 255);
        Vec2 p0 = q.world.apply({0, 0}), p1 = q.world.apply({q.w, 0}), p2 = q.world.apply({0, q.h}),
             p3 = q.world.apply({q.w, q.h});
        // Quads wholly outside the target only cost vertex work. (The director's queue holds
        // none; a render texture's captured quads may.)
        auto outside = [](float a, float b, float c, float d, float hi) {
            return (a < 0 && b < 0 && c < 0 && d < 0) || (a > hi && b > hi && c > hi && d > hi);
        };
        if (outside(p0.x, p1.x, p2.x, p3.x, projW) || outside(p0.y, p1.y, p2.y, p3.y, projH)) continue;
        verts.push_back({p0.x, p0.y, u0, vBottom, r, g, b, uint8_t(a)});
        verts.push_back({p1.x, p1.y, u1, vBottom, r, g, b, uint8_t(a)});
        verts.push_back({p2.x, p2.y, u0, vTop, r, g, b, uint8_t(a)});
        verts.push_back({p3.x, p3.y, u1, vTop, r, g, b, uint8_t(a)});
        drawn.push_back(&q);
    }
    quads += unsigned(drawn.size());
    if (drawn.empty()) return;

    glUseProgram(program);
    glUniform4f(uProjection, 2.0f / projW, 2.0f / projH, -1.0f, -1.0f);
    glUniform1i(uTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(Vertex)), verts.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glEnableVertexAttribArray(GLuint(aPos));
    glEnableVertexAttribArray(GLuint(aUV));
    glEnableVertexAttribArray(GLuint(aColor));
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    size_t start = 0;
    for (size_t i = 1; i <= drawn.size(); ++i) {
        bool breakHere = i == drawn.size() || drawn[i]->texture != drawn[start]->texture ||
                         !(drawn[i]->blend == drawn[start]->blend) || i - start >= kMaxQuadsPerDraw;
        if (!breakHere) continue;
        const Quad& q = *drawn[start];
        glBindTexture(GL_TEXTURE_2D, textureFor(q.texture));
        glBlendFunc(sourceFactor(q.blend.src), GLenum(q.blend.dst));
        drawBatch(start * 4, i - start);
        start = i;
    }
}

// ---- public -----------------------------------------------------------------------------------

GLES2Renderer::GLES2Renderer() : impl_(std::make_unique<Impl>()) {}

GLES2Renderer::~GLES2Renderer() {
    if (Director::instance().renderer() == this) Director::instance().setRenderer(nullptr);
    if (impl_->ready) impl_->releaseGL();
    if (live == impl_.get()) {
        live = nullptr;
        Texture::setDestroyListener(nullptr);
    }
}

bool GLES2Renderer::init(std::string* error) {
    if (impl_->ready) return true;
    if (!impl_->init(error)) return false;
    live = impl_.get();
    Texture::setDestroyListener(onTextureDestroyed);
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
    live = impl_.get();
    Texture::setDestroyListener(onTextureDestroyed);
    // Pictures come back lazily, as the next frames draw them (decoded again from their files,
    // the CPU copies having been dropped at upload); render textures are re-rendered from what
    // they captured.
}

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
