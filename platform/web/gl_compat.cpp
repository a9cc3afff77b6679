// OpenGL ES 1.1's automatic mipmaps on WebGL, which has none: the game asks for them with the
// texture parameter GL_GENERATE_MIPMAP before its upload, and WebGL refuses the parameter (a
// texture with a mipmapped filter and no mipmaps then draws black). The parameter is kept here
// per texture instead, and the upload of level 0 is followed by glGenerateMipmap.
//
// Alpha-only textures: OpenGL ES 1.1's texture environment reads one as white with its alpha,
// but WebGL samples it as black with its alpha, and the emulated fixed-function pipeline does
// not know a texture's format, so under modulate it drew black. An alpha-only upload goes to
// WebGL as luminance and alpha, the luminance white: the same texels as ES reads them.
#include "platform/gles.h"

#include <emscripten/html5.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

extern "C" {
void __real_glTexParameterf(GLenum target, GLenum name, GLfloat value);
void __real_glTexParameteri(GLenum target, GLenum name, GLint value);
void __real_glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                         GLsizei height, GLint border, GLenum format, GLenum type,
                         const void* pixels);
void __real_glDeleteTextures(GLsizei n, const GLuint* textures);
void __real_glBindTexture(GLenum target, GLuint texture);
void glGenerateMipmap(GLenum target);

void __wrap_glTexParameterf(GLenum target, GLenum name, GLfloat value);
void __wrap_glTexParameteri(GLenum target, GLenum name, GLint value);
void __wrap_glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                         GLsizei height, GLint border, GLenum format, GLenum type,
                         const void* pixels);
void __wrap_glDeleteTextures(GLsizei n, const GLuint* textures);
void __wrap_glBindTexture(GLenum target, GLuint texture);
}

namespace {

std::unordered_set<GLuint> g_generatesMipmaps;
// The game's binding, kept here rather than asked of WebGL (a question that can wait for the
// GPU); the layer's own drawing restores what it changes.
GLuint g_bound = 0;

GLuint BoundTexture() { return g_bound; }

// True when the parameter was the one WebGL lacks (and has been kept here).
bool KeepGenerateMipmap(GLenum target, GLenum name, bool on) {
    if (target != GL_TEXTURE_2D || name != GL_GENERATE_MIPMAP) return false;
    const GLuint texture = BoundTexture();
    if (on) {
        g_generatesMipmaps.insert(texture);
    } else {
        g_generatesMipmaps.erase(texture);
    }
    return true;
}

// The alpha-only picture's rows as luminance and alpha, white, in rows of the same alignment.
std::vector<uint8_t> WhiteWithAlpha(GLsizei width, GLsizei height, const void* pixels) {
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    if (alignment < 1) alignment = 1;
    const size_t a = size_t(alignment), w = size_t(width);
    const size_t from = (w + a - 1) / a * a, to = (2 * w + a - 1) / a * a;
    std::vector<uint8_t> out(to * size_t(height), 255);
    const uint8_t* in = static_cast<const uint8_t*>(pixels);
    for (size_t y = 0; y < size_t(height); ++y) {
        for (size_t x = 0; x < w; ++x) out[y * to + 2 * x + 1] = in[y * from + x];
    }
    return out;
}

}  // namespace

void __wrap_glTexParameterf(GLenum target, GLenum name, GLfloat value) {
    if (!KeepGenerateMipmap(target, name, value != 0)) __real_glTexParameterf(target, name, value);
}

void __wrap_glTexParameteri(GLenum target, GLenum name, GLint value) {
    if (!KeepGenerateMipmap(target, name, value != 0)) __real_glTexParameteri(target, name, value);
}

void __wrap_glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                         GLsizei height, GLint border, GLenum format, GLenum type,
                         const void* pixels) {
    // Only on a real context, which also answers for the rows' alignment.
    if (format == GL_ALPHA && internalFormat == GL_ALPHA && type == GL_UNSIGNED_BYTE && pixels &&
        width > 0 && height > 0 && emscripten_webgl_get_current_context()) {
        const std::vector<uint8_t> white = WhiteWithAlpha(width, height, pixels);
        __real_glTexImage2D(target, level, GL_LUMINANCE_ALPHA, width, height, border, GL_LUMINANCE_ALPHA,
                            type, white.data());
    } else {
        __real_glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
    }
    // Only on a real context: the unit tests record the game's calls without one.
    if (target == GL_TEXTURE_2D && level == 0 && g_generatesMipmaps.count(BoundTexture()) &&
        emscripten_webgl_get_current_context()) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
}

void __wrap_glBindTexture(GLenum target, GLuint texture) {
    if (target == GL_TEXTURE_2D) g_bound = texture;
    __real_glBindTexture(target, texture);
}

void __wrap_glDeleteTextures(GLsizei n, const GLuint* textures) {
    for (GLsizei i = 0; textures && i < n; ++i) {
        g_generatesMipmaps.erase(textures[i]);
        if (textures[i] == g_bound) g_bound = 0;
    }
    __real_glDeleteTextures(n, textures);
}
