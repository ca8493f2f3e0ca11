// Batching: the quads of a frame (or of a render texture) become one vertex buffer, and
// consecutive quads that share texture and blend function one draw call.
#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/gles2/gles2_impl.h"

namespace ve::gles2 {
namespace {

// The sources carry premultiplied colour, so a blend asking for "source alpha" as the source
// factor already has it in the colour; applying it again would darken every edge.
GLenum sourceFactor(BlendFactor f) { return f == BlendFactor::SrcAlpha ? GL_ONE : GLenum(f); }

}  // namespace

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

}  // namespace ve::gles2
