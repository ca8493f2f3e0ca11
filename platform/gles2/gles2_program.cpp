// The renderer's own GL objects: the one shader for tinted textured quads, the index buffer
// every batch shares, the vertex buffer, and the white texel untextured quads sample.
#include <vector>

#include "platform/gles2/gles2_impl.h"

namespace ve::gles2 {
namespace {

// submit() sets the scale to 2/width and 2/height and the offset to -1, so design units run from
// the lower left corner: at width 768, x = 0 lands on -1, 384 on 0 and 768 on 1.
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

// Returns 0 on failure, with the driver's log in the message and the shader object already
// deleted. On success the caller has to delete the shader.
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
    // GL only marks an attached shader for deletion, so both live as long as the program and go
    // with it; nothing else has to remember them.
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

    // Two triangles per quad, sharing the edge between corners 1 and 2: quad 1 gets 4, 5, 6 and 6,
    // 5, 7. The order relies on submit() pushing four vertices per quad in that corner order. At
    // the limit of 16384 quads the last index is 16383 * 4 + 3 = 65535, the most 16 bits hold. The
    // contents never change, because drawBatch() moves the attribute pointers and starts at index
    // 0.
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
    // The default minifying filter expects mipmaps; with just this one level the texture would be
    // incomplete and sample as black.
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

// Needs the context that owns these names to be current, and each texture in the map still alive,
// since its handle is reset through the pointer.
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
    // With the names zeroed and ready false, drawFrame() returns at once and a later init() builds
    // everything anew.
    program = vbo = ibo = white = 0;
    ready = false;
}

}  // namespace ve::gles2
