// OpenGL ES 1.1's automatic mipmaps on WebGL, which has none: the game asks for them with the
// texture parameter GL_GENERATE_MIPMAP before its upload, and WebGL refuses the parameter (a
// texture with a mipmapped filter and no mipmaps then draws black). The parameter is kept here
// per texture instead, and the upload of level 0 is followed by glGenerateMipmap.
#include "platform/gles.h"

#include <emscripten/html5.h>

#include <unordered_set>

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
    __real_glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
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
