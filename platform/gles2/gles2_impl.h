// The renderer's GL state, shared by its source files and by nothing else:
//   gles2_program.cpp   the shader, the index and vertex buffers, the white texel
//   gles2_textures.cpp  GPU copies of pictures: uploads, forgetting, a lost context
//   gles2_targets.cpp   render textures: pictures they need, rendering into them
//   gles2_batches.cpp   quads to vertices, consecutive alike quads merged into one draw call
//   gles2_renderer.cpp  the frame and the public surface
#pragma once
#include <GLES2/gl2.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render_queue.h"
#include "engine/render_texture.h"
#include "platform/gles2/gles2_renderer.h"

namespace ve::gles2 {

// 16-bit indices reach 65536 vertices: at most this many quads per draw call. A build may ask
// for fewer: WebGL on SwiftShader draws one batch of 10,000 quads some fifteen times slower than
// three batches of 4,096 (the web build does).
#ifndef VELVET_MAX_QUADS_PER_DRAW
#define VELVET_MAX_QUADS_PER_DRAW 16384
#endif
constexpr unsigned kMaxQuadsPerDraw = VELVET_MAX_QUADS_PER_DRAW;
static_assert(kMaxQuadsPerDraw > 0 && kMaxQuadsPerDraw <= 16384, "16-bit indices reach 16384 quads");
constexpr int kMaxNesting = 4;  // render textures drawn into render textures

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
    // This renderer owns the current context's textures: a texture destroyed from now on is
    // forgotten here. disownTextures() does nothing unless this renderer is the owner.
    void ownTextures();
    void disownTextures();
    void prepareRenderTextures(const std::vector<Quad>& qs, int depth);
    void collectPictures(const std::vector<Quad>& qs, int depth);
    std::vector<Texture*> pending;  // pictures of this frame still without pixels
    std::vector<Texture*> intoTargets;  // pictures drawn into render textures this frame
    void releaseTargetOnlyPictures(const std::vector<Quad>& frame);
    void renderInto(RenderTexture* rt, int depth);
    void submit(const std::vector<Quad>& qs, float projW, float projH, const Texture* skip);
    void drawBatch(size_t firstVertex, size_t quadCount);
};

}  // namespace ve::gles2
