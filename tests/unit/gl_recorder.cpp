/*
 * Stands in for the GL library: the entry points draw nothing but follow the state that matters
 * and write down what was asked. A call first passes through Note, which logs its text and may
 * raise an error, and then changes the one global state. A draw call copies that state and carries
 * its vertices through the current matrices and viewport to positions on the screen. Tests arm
 * failures, set the surface and read the log through the functions of glrec. With recording off,
 * matrices, colours, bindings and client arrays are still followed, but no calls, draws or new
 * textures are kept.
 */
#include "tests/unit/gl_recorder.h"

#include "platform/gles.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace glrec {
namespace {

// GL guarantees at least 32 model-view matrices; the same depth for the others keeps one type.
constexpr int kStackDepth = 32;

// The index top is that of the current matrix, so it runs from 0 to 31. A slot above it holds
// nothing of use until a push copies the current matrix there.
struct MatrixStack {
    float m[kStackDepth][16];
    int top = 0;
};

// Only the pointer is kept, not the data behind it, which is read at the draw call: the caller's
// array must live until then, and changes made to it before the draw count.
struct ClientArray {
    bool enabled = false;
    int size = 4;
    unsigned type = GL_FLOAT;
    int stride = 0;
    const void* pointer = nullptr;
};

// The starting values are those of a fresh GL context, such as blending ONE, ZERO and an unpack
// alignment of 4. What tests read directly, such as the viewport and the depth test, is kept in
// the log instead.
struct State {
    Log log;
    MatrixStack stacks[3];  // model-view, projection, texture
    int mode = 0;
    bool blend = false, texturing = false, lineSmooth = false;
    unsigned blendSrc = GL_ONE, blendDst = GL_ZERO;
    unsigned boundTexture = 0;
    float colour[4] = {1, 1, 1, 1};
    float lineWidth = 1, pointSize = 1;
    int unpackAlignment = 4;
    ClientArray vertices, texCoords;
    unsigned pendingError = GL_NO_ERROR;
    bool failNextGetError = false;
    std::string failNextCall;
    bool recording = true;
    int surfaceWidth = 320, surfaceHeight = 480;
    bool surfaceRotated = true;
};

State g;
unsigned g_nextTextureName = 1;  // never reset: a name is never reused within the program

// Indices 0, 5, 10 and 15 are the diagonal.
void SetIdentity(float* m) {
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// Everything but the texture name counter goes back to its start. That includes recording, which
// is on again, and the surface, a rotated 320 x 480, so SetRecording(false) and SetSurface have to
// come after a reset.
void ResetState() {
    g = State();
    for (MatrixStack& s : g.stacks) SetIdentity(s.m[0]);
    // A fresh context's viewport covers its surface.
    g.log.viewport[2] = g.surfaceWidth;
    g.log.viewport[3] = g.surfaceHeight;
}

// Must stay below the state: objects of one file are constructed in the order they are written,
// and this one puts the identity matrices in place before main runs.
struct Init {
    Init() { ResetState(); }
} g_init;

float* Top(int stack) { return g.stacks[stack].m[g.stacks[stack].top]; }

// out = a * b, column-major as GL multiplies.
void Multiply(const float* a, const float* b, float* out) {
    // Worked out in a local array because MultiplyCurrent passes the same matrix as a and out;
    // writing straight to out would spoil factors still to be read. The element in row 2 of column
    // 3 is at index 14.
    float r[16];
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r[4 * c + row] = a[row] * b[4 * c] + a[4 + row] * b[4 * c + 1] +
                             a[8 + row] * b[4 * c + 2] + a[12 + row] * b[4 * c + 3];
    std::memcpy(out, r, sizeof r);
}

// The new matrix goes on the right, so the transform given last is the first to act on a vertex:
// after a translate and then a scale, points are scaled before they are moved.
void MultiplyCurrent(const float* m) { Multiply(Top(g.mode), m, Top(g.mode)); }

// Every entry point notes itself here, which also raises an error a test asked for.
void Note(const char* function, const char* format, ...) {
    // Comes before the recording check, so an armed failure works with recording off too. The name
    // must match exactly, and the failure is used up by one call. Only the error is raised: the
    // entry point goes on and changes the state as usual.
    if (!g.failNextCall.empty() && g.failNextCall == function) {
        g.failNextCall.clear();
        g.pendingError = GL_OUT_OF_MEMORY;
    }
    if (!g.recording) return;
    // Longer argument texts are cut to fit by vsnprintf. The format has to match the types passed,
    // as in printf.
    char args[256];
    va_list list;
    va_start(list, format);
    std::vsnprintf(args, sizeof args, format, list);
    va_end(list);
    char line[320];
    std::snprintf(line, sizeof line, "%s(%s)", function, args);
    g.log.calls.emplace_back(line);
}

// Finds deleted textures as well, since deletion only marks them. The pointer leads into the log,
// so it does not outlive a Reset.
Texture* FindMutable(unsigned name) {
    for (Texture& t : g.log.textures)
        if (t.name == name) return &t;
    return nullptr;
}

// The caller makes sure that the name is new: FindMutable stops at the first match, so a second
// entry of the same name would never be found.
Texture& MakeTexture(unsigned name) {
    g.log.textures.emplace_back();
    g.log.textures.back().name = name;
    return g.log.textures.back();
}

// The first three are copied into each recorded draw; the others show only their latest value in
// the log. Any other capability leaves no trace but the text of its call.
void SetCap(unsigned cap, bool on) {
    switch (cap) {
        case GL_BLEND: g.blend = on; break;
        case GL_TEXTURE_2D: g.texturing = on; break;
        case GL_LINE_SMOOTH: g.lineSmooth = on; break;
        case GL_CULL_FACE: g.log.cullFace = on; break;
        case GL_DEPTH_TEST: g.log.depthTest = on; break;
        case GL_LIGHTING: g.log.lighting = on; break;
        default: break;
    }
}

ClientArray* ArrayFor(unsigned cap) {
    if (cap == GL_VERTEX_ARRAY) return &g.vertices;
    if (cap == GL_TEXTURE_COORD_ARRAY) return &g.texCoords;
    return nullptr;
}

// Element i of a float client array; components it does not have read as 0.
void Fetch(const ClientArray& a, int i, float* out, int wanted) {
    // The zeros stand when the array is disabled, has no pointer or is not of floats, so a draw
    // without texture coordinates records u = v = 0.
    for (int k = 0; k < wanted; ++k) out[k] = 0;
    if (!a.enabled || !a.pointer || a.type != GL_FLOAT) return;
    // A stride of 0 means tightly packed: three floats make 12 bytes. With a stride of 20, element
    // 2 starts at byte 40.
    const int stride = a.stride ? a.stride : a.size * int(sizeof(float));
    const float* element =
        reinterpret_cast<const float*>(static_cast<const char*>(a.pointer) + size_t(i) * stride);
    for (int k = 0; k < wanted && k < a.size; ++k) out[k] = element[k];
}

// Takes a point the way GL does: model-view, projection, division by w, viewport. It only reads
// the state, so Transform can use it without a draw.
RecordedVertex Place(float x, float y, float z) {
    RecordedVertex v;
    v.x = x;
    v.y = y;
    v.z = z;
    const float in[4] = {x, y, z, 1};
    float eye[4], clip[4];
    const float* mv = Top(0);
    const float* p = Top(1);
    for (int r = 0; r < 4; ++r)
        eye[r] = mv[r] * in[0] + mv[4 + r] * in[1] + mv[8 + r] * in[2] + mv[12 + r] * in[3];
    for (int r = 0; r < 4; ++r)
        clip[r] = p[r] * eye[0] + p[4 + r] * eye[1] + p[8 + r] * eye[2] + p[12 + r] * eye[3];
    const int* vp = g.log.viewport;
    // Maps -1..1 to the viewport. Nothing is clipped: a clip x / w of 1.5 in a viewport 320 wide
    // from 0 gives 400.
    v.surfaceX = float(vp[0]) + (clip[0] / clip[3] + 1) * 0.5f * float(vp[2]);
    v.surfaceY = float(vp[1]) + (clip[1] / clip[3] + 1) * 0.5f * float(vp[3]);
    // On a rotated surface landscape x runs against surface y, and landscape y against surface x.
    // For 320 x 480, surface (320, 480) becomes landscape (0, 0) and surface (100, 400) becomes
    // (80, 220).
    if (g.surfaceRotated) {
        v.landscapeX = float(g.surfaceHeight) - v.surfaceY;
        v.landscapeY = float(g.surfaceWidth) - v.surfaceX;
    } else {
        v.landscapeX = v.surfaceX;
        v.landscapeY = float(g.surfaceHeight) - v.surfaceY;
    }
    return v;
}

// Copies the state and resolves each vertex at once, so later changes to matrices, colour or
// client arrays leave the recorded draw as it was.
void Record(unsigned mode, int count, unsigned indexType, const void* indices, int first) {
    if (!g.recording) return;
    DrawCall d;
    d.mode = mode;
    std::memcpy(d.colour, g.colour, sizeof d.colour);
    d.blend = g.blend;
    d.blendSrc = g.blendSrc;
    d.blendDst = g.blendDst;
    d.texturing = g.texturing;
    d.texture = g.boundTexture;
    d.lineWidth = g.lineWidth;
    d.pointSize = g.pointSize;
    d.lineSmooth = g.lineSmooth;
    std::memcpy(d.projection, Top(1), sizeof d.projection);
    std::memcpy(d.modelView, Top(0), sizeof d.modelView);
    for (int n = 0; n < count; ++n) {
        // Without indices the vertices follow one another from first; with them first plays no
        // part, and a type other than short or byte is read as 32-bit.
        int i = first + n;
        if (indices) {
            if (indexType == GL_UNSIGNED_SHORT) i = static_cast<const uint16_t*>(indices)[n];
            else if (indexType == GL_UNSIGNED_BYTE) i = static_cast<const uint8_t*>(indices)[n];
            else i = int(static_cast<const uint32_t*>(indices)[n]);
        }
        float xyz[3], uv[2];
        Fetch(g.vertices, i, xyz, 3);
        Fetch(g.texCoords, i, uv, 2);
        RecordedVertex v = Place(xyz[0], xyz[1], xyz[2]);
        v.u = uv[0];
        v.v = uv[1];
        d.vertices.push_back(v);
    }
    g.log.draws.push_back(std::move(d));
}

// Acts on the bound texture whatever the target. With no texture bound, or one that was not
// recorded, there is nothing to set.
void SetTexParameter(GLenum pname, float value) {
    Texture* t = FindMutable(g.boundTexture);
    if (!t) return;
    switch (pname) {
        case GL_TEXTURE_MIN_FILTER: t->minFilter = value; break;
        case GL_TEXTURE_MAG_FILTER: t->magFilter = value; break;
        case GL_TEXTURE_WRAP_S: t->wrapS = value; break;
        case GL_TEXTURE_WRAP_T: t->wrapT = value; break;
        case GL_GENERATE_MIPMAP: t->generateMipmap = value; break;
        default: break;
    }
}

}  // namespace

void Reset() { ResetState(); }
// The live log, not a copy: it grows with further calls, and a Reset empties it.
const Log& Get() { return g.log; }

// Matches the start of the noted text, so "glClear" also counts glClearColor, while "glClear("
// counts glClear alone. Arguments may be part of the prefix, and an empty prefix counts every
// call.
int Count(const std::string& prefix) {
    int n = 0;
    for (const std::string& call : g.log.calls)
        if (call.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
}

const Texture* FindTexture(unsigned name) { return FindMutable(name); }
// The next glGetError reports out of memory whatever happened before it, whereas FailNextCall
// waits for the named function and leaves the error pending.
void FailNextGetError() { g.failNextGetError = true; }
void FailNextCall(const std::string& function) { g.failNextCall = function; }
void SetRecording(bool on) { g.recording = on; }

// Changes only how surface positions turn into landscape ones. The viewport stays as the last
// glViewport or reset left it.
void SetSurface(int width, int height, bool rotated) {
    g.surfaceWidth = width;
    g.surfaceHeight = height;
    g.surfaceRotated = rotated;
}

// Points into the live stack, so the next matrix call in that mode may change the values. Any mode
// but projection and texture gives the model-view matrix.
const float* CurrentMatrix(unsigned matrixMode) {
    return Top(matrixMode == GL_PROJECTION ? 1 : matrixMode == GL_TEXTURE ? 2 : 0);
}

RecordedVertex Transform(float x, float y, float z) { return Place(x, y, z); }

}  // namespace glrec

using glrec::g;
using glrec::Note;

extern "C" {

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    Note("glViewport", "%d,%d,%d,%d", x, y, width, height);
    int* vp = g.log.viewport;
    vp[0] = x;
    vp[1] = y;
    vp[2] = width;
    vp[3] = height;
}

void glEnable(GLenum cap) {
    Note("glEnable", "%u", cap);
    glrec::SetCap(cap, true);
}

void glDisable(GLenum cap) {
    Note("glDisable", "%u", cap);
    glrec::SetCap(cap, false);
}

void glBlendFunc(GLenum sfactor, GLenum dfactor) {
    Note("glBlendFunc", "%u,%u", sfactor, dfactor);
    g.blendSrc = sfactor;
    g.blendDst = dfactor;
}

void glColorMask(GLboolean r, GLboolean gr, GLboolean b, GLboolean a) {
    Note("glColorMask", "%d,%d,%d,%d", r, gr, b, a);
    bool* mask = g.log.colourMask;
    mask[0] = r;
    mask[1] = gr;
    mask[2] = b;
    mask[3] = a;
}

void glColor4f(GLfloat r, GLfloat gr, GLfloat b, GLfloat a) {
    Note("glColor4f", "%g,%g,%g,%g", r, gr, b, a);
    g.colour[0] = r;
    g.colour[1] = gr;
    g.colour[2] = b;
    g.colour[3] = a;
}

void glClearColor(GLclampf r, GLclampf gr, GLclampf b, GLclampf a) {
    Note("glClearColor", "%g,%g,%g,%g", r, gr, b, a);
    float* c = g.log.clearColour;
    c[0] = r;
    c[1] = gr;
    c[2] = b;
    c[3] = a;
}

// Leaves only its text, as there are no pixels to clear.
void glClear(GLbitfield mask) { Note("glClear", "%u", mask); }

// An unknown mode leaves the stack chosen before in use.
void glMatrixMode(GLenum mode) {
    Note("glMatrixMode", "%u", mode);
    if (mode == GL_MODELVIEW) g.mode = 0;
    if (mode == GL_PROJECTION) g.mode = 1;
    if (mode == GL_TEXTURE) g.mode = 2;
}

void glLoadIdentity(void) {
    Note("glLoadIdentity", "");
    glrec::SetIdentity(glrec::Top(g.mode));
}

// The text shows the first four of the 16 values; the whole matrix is loaded.
void glLoadMatrixf(const GLfloat* m) {
    Note("glLoadMatrixf", "%g,%g,%g,%g,...", m[0], m[1], m[2], m[3]);
    std::memcpy(glrec::Top(g.mode), m, 16 * sizeof(float));
}

void glMultMatrixf(const GLfloat* m) {
    Note("glMultMatrixf", "%g,%g,%g,%g,...", m[0], m[1], m[2], m[3]);
    glrec::MultiplyCurrent(m);
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    Note("glRotatef", "%g,%g,%g,%g", angle, x, y, z);
    // The axis may have any length and is brought to 1 here. One of length 0 has no direction, and
    // returning leaves the matrix unchanged instead of filling it with NaN.
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length == 0) return;
    x /= length;
    y /= length;
    z /= length;
    const float a = angle * 0.017453292519943295f, c = std::cos(a), s = std::sin(a), t = 1 - c;
    // Each row of the source is one column of the matrix. For 90 degrees about z, c = 0 and s = 1,
    // so the first column is (0, 1, 0) and the x axis turns onto y.
    const float r[16] = {x * x * t + c,     y * x * t + z * s, x * z * t - y * s, 0,
                         x * y * t - z * s, y * y * t + c,     y * z * t + x * s, 0,
                         x * z * t + y * s, y * z * t - x * s, z * z * t + c,     0,
                         0,                 0,                 0,                 1};
    glrec::MultiplyCurrent(r);
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    Note("glTranslatef", "%g,%g,%g", x, y, z);
    // Column-major, so the offsets sit in the last column, at indices 12 to 14.
    const float t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    glrec::MultiplyCurrent(t);
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) {
    Note("glScalef", "%g,%g,%g", x, y, z);
    const float s[16] = {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1};
    glrec::MultiplyCurrent(s);
}

void glPushMatrix(void) {
    Note("glPushMatrix", "");
    glrec::MatrixStack& s = g.stacks[g.mode];
    // With 32 matrices in use the push is refused and the stack stays as it is. The count of
    // faults remains after glGetError has cleared the error, so a test sees an unbalanced push or
    // pop even if the error was read.
    if (s.top + 1 >= glrec::kStackDepth) {
        g.pendingError = GL_STACK_OVERFLOW;
        ++g.log.matrixStackFaults;
        return;
    }
    std::memcpy(s.m[s.top + 1], s.m[s.top], 16 * sizeof(float));
    ++s.top;
}

void glPopMatrix(void) {
    Note("glPopMatrix", "");
    glrec::MatrixStack& s = g.stacks[g.mode];
    // The bottom matrix cannot be popped, so there is always a current one.
    if (s.top == 0) {
        g.pendingError = GL_STACK_UNDERFLOW;
        ++g.log.matrixStackFaults;
        return;
    }
    --s.top;
}

void glOrthof(GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f) {
    Note("glOrthof", "%g,%g,%g,%g,%g,%g", l, r, b, t, n, f);
    // Maps l..r, b..t and the depth range to -1..1. With l = 0 and r = 480, x = 480 gives 2 / 480
    // * 480 - 1 = 1.
    const float o[16] = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -2 / (f - n), 0,
                         -(r + l) / (r - l), -(t + b) / (t - b), -(f + n) / (f - n), 1};
    glrec::MultiplyCurrent(o);
}

void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    // Passes through the float version, so it is noted as glOrthof and a count for "glOrtho("
    // finds nothing.
    glOrthof(GLfloat(l), GLfloat(r), GLfloat(b), GLfloat(t), GLfloat(n), GLfloat(f));
}

void glFrustumf(GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f) {
    Note("glFrustumf", "%g,%g,%g,%g,%g,%g", l, r, b, t, n, f);
    // The -1 at index 11 puts -z into w, so the division in Place draws distant points towards the
    // centre of the view.
    const float m[16] = {2 * n / (r - l), 0, 0, 0, 0, 2 * n / (t - b), 0, 0,
                         (r + l) / (r - l), (t + b) / (t - b), -(f + n) / (f - n), -1,
                         0, 0, -2 * f * n / (f - n), 0};
    glrec::MultiplyCurrent(m);
}

void glLineWidth(GLfloat width) {
    Note("glLineWidth", "%g", width);
    g.lineWidth = width;
}

void glPointSize(GLfloat size) {
    Note("glPointSize", "%g", size);
    g.pointSize = size;
}

void glGenTextures(GLsizei n, GLuint* names) {
    Note("glGenTextures", "%d", n);
    for (int i = 0; i < n; ++i) {
        // The counter moves on with recording off too, so names stay unique; such a texture gets
        // its entry when it is first bound with recording on.
        names[i] = glrec::g_nextTextureName++;
        if (g.recording) glrec::MakeTexture(names[i]);
    }
}

void glBindTexture(GLenum target, GLuint name) {
    Note("glBindTexture", "%u,%u", target, name);
    g.boundTexture = name;
    // GL makes a texture object on the first bind of a name it has not seen.
    if (name != 0 && g.recording && !glrec::FindMutable(name)) glrec::MakeTexture(name);
}

void glDeleteTextures(GLsizei n, const GLuint* names) {
    Note("glDeleteTextures", "%d,%u", n, n > 0 ? names[0] : 0u);
    for (int i = 0; i < n; ++i) {
        if (names[i] == 0) continue;
        // The entry stays in the log, marked, so that a test can still look at what was deleted. A
        // deleted texture that was bound leaves 0 bound, as in GL.
        if (glrec::Texture* t = glrec::FindMutable(names[i])) t->deleted = true;
        if (g.boundTexture == names[i]) g.boundTexture = 0;
    }
}

void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
    Note("glTexImage2D", "%u,%d,%d,%d,%d,%d,%u,%u", target, level, internalFormat, width, height,
         border, format, type);
    glrec::Texture* t = glrec::FindMutable(g.boundTexture);
    // Only the base level is kept; smaller mipmap levels appear in the call list alone.
    if (!t || level != 0 || !g.recording) return;
    t->width = width;
    t->height = height;
    t->format = format;
    // Set to zeros first, so an upload without pixels, or in a form not converted below, still has
    // its full size, in transparent black.
    t->pixels.assign(size_t(width) * height * 4, 0);
    // Kept as the RGBA texels the texture stands for under the modulating texture environment:
    // an alpha texture is white with its alpha, a luminance texture grey.
    const int channels = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : format == GL_LUMINANCE_ALPHA ? 2
                       : format == GL_ALPHA || format == GL_LUMINANCE ? 1 : 0;
    if (!pixels || channels == 0 || type != GL_UNSIGNED_BYTE) return;
    const int align = g.unpackAlignment;
    // Rows are padded up to the unpack alignment: 5 RGB texels take 15 bytes, which an alignment
    // of 4 makes 16. Without this, every row after the first would be read from the wrong place.
    const size_t rowBytes = (size_t(width) * channels + align - 1) / align * align;
    const uint8_t* source = static_cast<const uint8_t*>(pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = source + y * rowBytes + size_t(x) * channels;
            uint8_t* q = &t->pixels[(size_t(y) * width + x) * 4];
            switch (format) {
                case GL_ALPHA: q[0] = q[1] = q[2] = 255, q[3] = p[0]; break;
                case GL_LUMINANCE: q[0] = q[1] = q[2] = p[0], q[3] = 255; break;
                case GL_LUMINANCE_ALPHA: q[0] = q[1] = q[2] = p[0], q[3] = p[1]; break;
                // Only RGB and RGBA arrive here, as other formats have returned above; RGB is made
                // opaque.
                default:
                    q[0] = p[0];
                    q[1] = p[1];
                    q[2] = p[2];
                    q[3] = channels == 4 ? p[3] : 255;
            }
        }
    }
}

void glTexParameterf(GLenum target, GLenum pname, GLfloat param) {
    Note("glTexParameterf", "%u,%u,%g", target, pname, param);
    glrec::SetTexParameter(pname, param);
}

void glTexParameteri(GLenum target, GLenum pname, GLint param) {
    Note("glTexParameteri", "%u,%u,%d", target, pname, param);
    glrec::SetTexParameter(pname, float(param));
}

void glTexEnvi(GLenum target, GLenum pname, GLint param) {
    Note("glTexEnvi", "%u,%u,%d", target, pname, param);
}

void glTexEnvf(GLenum target, GLenum pname, GLfloat param) {
    Note("glTexEnvf", "%u,%u,%g", target, pname, param);
}

void glPixelStorei(GLenum pname, GLint param) {
    Note("glPixelStorei", "%u,%d", pname, param);
    // Holds for later uploads, which read it to find the start of each row.
    if (pname == GL_UNPACK_ALIGNMENT) g.unpackAlignment = param;
}

GLenum glGetError(void) {
    Note("glGetError", "");
    // Read after Note, so a failure armed for glGetError itself is reported by this very call.
    // Reading clears the error, and an error forced by FailNextGetError takes the place of the
    // pending one.
    GLenum error = g.pendingError;
    g.pendingError = GL_NO_ERROR;
    if (g.failNextGetError) {
        g.failNextGetError = false;
        error = GL_OUT_OF_MEMORY;
    }
    return error;
}

void glEnableClientState(GLenum cap) {
    Note("glEnableClientState", "%u", cap);
    if (glrec::ClientArray* a = glrec::ArrayFor(cap)) a->enabled = true;
}

void glDisableClientState(GLenum cap) {
    Note("glDisableClientState", "%u", cap);
    if (glrec::ClientArray* a = glrec::ArrayFor(cap)) a->enabled = false;
}

void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    // The address is left out of the text, which therefore does not vary with where the array lies
    // in memory.
    Note("glVertexPointer", "%d,%u,%d", size, type, stride);
    g.vertices.size = size;
    g.vertices.type = type;
    g.vertices.stride = stride;
    g.vertices.pointer = pointer;
}

void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    Note("glTexCoordPointer", "%d,%u,%d", size, type, stride);
    g.texCoords.size = size;
    g.texCoords.type = type;
    g.texCoords.stride = stride;
    g.texCoords.pointer = pointer;
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices) {
    Note("glDrawElements", "%u,%d,%u", mode, count, type);
    // The 0 is the unused first vertex. Given null indices, Record would take the vertices in
    // order from 0.
    glrec::Record(mode, count, type, indices, 0);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    Note("glDrawArrays", "%u,%d,%d", mode, first, count);
    glrec::Record(mode, count, 0, nullptr, first);
}

// The framebuffer and renderbuffer binds are noted and nothing more: draws are recorded the same
// whichever is bound.
void glBindFramebufferOES(GLenum target, GLuint framebuffer) {
    Note("glBindFramebufferOES", "%u,%u", target, framebuffer);
}

void glBindRenderbufferOES(GLenum target, GLuint renderbuffer) {
    Note("glBindRenderbufferOES", "%u,%u", target, renderbuffer);
}

}  // extern "C"
