/*
 * Defines the OpenGL functions the game calls, and sends each call either to the real driver or
 * into a Recording. The switch is g_rec.out: Record sets it, Stop clears it, and every wrapper
 * tests it first. A recorded call becomes an op word with its arguments, while vertex and index
 * memory is copied at the draw that reads it, when its extent is known. EndFrame marks where a
 * frame ends, and Replay uses those marks to send one frame straight to the driver, past the
 * wrappers. The state is one unlocked global, so there is one recording at a time, made from one
 * thread.
 */
#include "bench/gl_stream.h"

#include "platform/gles.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace glstream {
namespace {

// The value is stored in the low 8 bits of a recorded word, so there is room for 256 ops. A new op
// needs both a wrapper that emits it and a case in Replay that reads the same number of arguments
// in the same order.
enum Op : uint32_t {
    kViewport,
    kEnable,
    kDisable,
    kBlendFunc,
    kColorMask,
    kColor4f,
    kClearColor,
    kClear,
    kMatrixMode,
    kLoadIdentity,
    kLoadMatrixf,
    kMultMatrixf,
    kRotatef,
    kTranslatef,
    kOrthof,
    kLineWidth,
    kPointSize,
    kBindTexture,
    kEnableClientState,
    kDisableClientState,
    kVertexPointer,    // size, type, stride, data offset
    kTexCoordPointer,  // size, type, stride, data offset
    kDrawElements,     // mode, count, type, data offset of the indices
    kDrawArrays,
    kBindFramebuffer,
    kBindRenderbuffer,
};

// The driver's own entry points, found past this program's definitions of the same names.
struct Driver {
    void (*Viewport)(GLint, GLint, GLsizei, GLsizei);
    void (*Enable)(GLenum);
    void (*Disable)(GLenum);
    void (*BlendFunc)(GLenum, GLenum);
    void (*ColorMask)(GLboolean, GLboolean, GLboolean, GLboolean);
    void (*Color4f)(GLfloat, GLfloat, GLfloat, GLfloat);
    void (*ClearColor)(GLclampf, GLclampf, GLclampf, GLclampf);
    void (*Clear)(GLbitfield);
    void (*MatrixMode)(GLenum);
    void (*LoadIdentity)();
    void (*LoadMatrixf)(const GLfloat*);
    void (*MultMatrixf)(const GLfloat*);
    void (*Rotatef)(GLfloat, GLfloat, GLfloat, GLfloat);
    void (*Translatef)(GLfloat, GLfloat, GLfloat);
    void (*Orthof)(GLfloat, GLfloat, GLfloat, GLfloat, GLfloat, GLfloat);
    void (*LineWidth)(GLfloat);
    void (*PointSize)(GLfloat);
    void (*GenTextures)(GLsizei, GLuint*);
    void (*BindTexture)(GLenum, GLuint);
    void (*DeleteTextures)(GLsizei, const GLuint*);
    void (*TexImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const GLvoid*);
    void (*TexParameterf)(GLenum, GLenum, GLfloat);
    GLenum (*GetError)();
    void (*EnableClientState)(GLenum);
    void (*DisableClientState)(GLenum);
    void (*VertexPointer)(GLint, GLenum, GLsizei, const GLvoid*);
    void (*TexCoordPointer)(GLint, GLenum, GLsizei, const GLvoid*);
    void (*DrawElements)(GLenum, GLsizei, GLenum, const GLvoid*);
    void (*DrawArrays)(GLenum, GLint, GLsizei);
    void (*BindFramebufferOES)(GLenum, GLuint);
    void (*BindRenderbufferOES)(GLenum, GLuint);
    void (*Finish)();
    // True when each lookup in LoadDriver succeeded. An entry that was not found is null, so
    // callers ask HaveDriver before they draw or replay.
    bool complete = false;
};

template <typename F>
bool Find(F& f, const char* name) {
    // RTLD_NEXT starts the search after this program. A plain lookup could find the wrappers
    // defined below, which would then call themselves without end.
    f = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
    return f != nullptr;
}

Driver LoadDriver() {
    Driver d;
    bool ok = true;
    // The results are joined with &= and not &&, so a failed lookup does not stop the later ones
    // from being tried.
    ok &= Find(d.Viewport, "glViewport");
    ok &= Find(d.Enable, "glEnable");
    ok &= Find(d.Disable, "glDisable");
    ok &= Find(d.BlendFunc, "glBlendFunc");
    ok &= Find(d.ColorMask, "glColorMask");
    ok &= Find(d.Color4f, "glColor4f");
    ok &= Find(d.ClearColor, "glClearColor");
    ok &= Find(d.Clear, "glClear");
    ok &= Find(d.MatrixMode, "glMatrixMode");
    ok &= Find(d.LoadIdentity, "glLoadIdentity");
    ok &= Find(d.LoadMatrixf, "glLoadMatrixf");
    ok &= Find(d.MultMatrixf, "glMultMatrixf");
    ok &= Find(d.Rotatef, "glRotatef");
    ok &= Find(d.Translatef, "glTranslatef");
    ok &= Find(d.Orthof, "glOrthof");
    ok &= Find(d.LineWidth, "glLineWidth");
    ok &= Find(d.PointSize, "glPointSize");
    ok &= Find(d.GenTextures, "glGenTextures");
    ok &= Find(d.BindTexture, "glBindTexture");
    ok &= Find(d.DeleteTextures, "glDeleteTextures");
    ok &= Find(d.TexImage2D, "glTexImage2D");
    ok &= Find(d.TexParameterf, "glTexParameterf");
    ok &= Find(d.GetError, "glGetError");
    ok &= Find(d.EnableClientState, "glEnableClientState");
    ok &= Find(d.DisableClientState, "glDisableClientState");
    ok &= Find(d.VertexPointer, "glVertexPointer");
    ok &= Find(d.TexCoordPointer, "glTexCoordPointer");
    ok &= Find(d.DrawElements, "glDrawElements");
    ok &= Find(d.DrawArrays, "glDrawArrays");
    ok &= Find(d.BindFramebufferOES, "glBindFramebufferOES");
    ok &= Find(d.BindRenderbufferOES, "glBindRenderbufferOES");
    ok &= Find(d.Finish, "glFinish");
    d.complete = ok;
    // Only a message, not an exit: recording works without a driver.
    if (!ok) std::fprintf(stderr, "bench: the OpenGL driver's entry points were not all found\n");
    return d;
}

const Driver g_driver = LoadDriver();

// Stands for two things: in ClientArray::slot, that no pointer call is waiting for its data; in a
// recorded pointer call, that no draw has filled in the offset yet.
constexpr uint32_t kNoSlot = ~0u;

// A client array as the game set it, and where its pointer's data offset is to be written.
struct ClientArray {
    bool enabled = false;
    // These defaults are OpenGL's own initial values for a client array.
    GLint size = 4;
    GLenum type = GL_FLOAT;
    GLsizei stride = 0;
    const void* pointer = nullptr;
    size_t slot = kNoSlot;  // the offset word of the pointer call, until a draw fills it
};

// The recorder's view of the GL state. The client arrays follow only calls made while recording,
// and they outlive a recording: Record resets their slots but keeps their pointers and enabled
// flags.
struct Recorder {
    Recording* out = nullptr;
    FrameStats stats;
    ClientArray vertices, texCoords;
    // Not reset by Record, so names given out in one recording do not come up again in the next.
    uint32_t nextFakeTexture = 1u << 20;
};

Recorder g_rec;

// Keeps the bit pattern, so Replay passes on exactly the float the game gave: 1.0f is stored as
// 0x3F800000. A numeric cast would turn 0.5f into 0.
inline uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

inline float Float(uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Room for the op and its n arguments at the end of the calls.
inline uint32_t* Emit(Op op, uint32_t n) {
    uint32_t* at = g_rec.out->words.Extend(1 + n);
    // The op sits in the low byte and the argument count above it, which lets Replay step over a
    // call without knowing the op. kOrthof, 14, with 6 arguments gives 14 + 6 * 256 = 1550.
    at[0] = uint32_t(op) | (n << 8);
    ++g_rec.stats.calls;
    // The arguments are not set yet: the caller must fill all n before it emits or copies anything
    // else.
    return at + 1;
}

inline void Emit0(Op op) { Emit(op, 0); }
inline void Emit1(Op op, uint32_t a) { Emit(op, 1)[0] = a; }
inline void Emit2(Op op, uint32_t a, uint32_t b) {
    uint32_t* p = Emit(op, 2);
    p[0] = a;
    p[1] = b;
}
inline void Emit4(Op op, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    uint32_t* p = Emit(op, 4);
    p[0] = a;
    p[1] = b;
    p[2] = c;
    p[3] = d;
}

// Copies n bytes into the data, 4-byte aligned; returns where they start.
uint32_t CopyData(const void* from, size_t n) {
    Stream<uint8_t>& d = g_rec.out->data;
    // Rounds up to the next multiple of 4: with 10 bytes present, a copy of 6 starts at 12, after
    // 2 bytes of padding, and leaves 18.
    const size_t end = d.size(), at = (end + 3) & ~size_t(3);
    uint8_t* to = d.Extend(at - end + n);
    std::memset(to, 0, at - end);  // the padding, so that equal streams compare equal
    if (n) std::memcpy(to + (at - end), from, n);
    // Offsets are stored in one 32-bit word of the stream, so a recording's data must stay below 4
    // GB.
    return uint32_t(at);
}

size_t TypeSize(GLenum type) {
    switch (type) {
        case GL_UNSIGNED_BYTE:
        case GL_BYTE: return 1;
        case GL_UNSIGNED_SHORT:
        case GL_SHORT: return 2;
        // Covers the four-byte types, such as GL_FLOAT and GL_UNSIGNED_INT.
        default: return 4;
    }
}

// A pointer call does not say how much memory it covers, so nothing is copied here. The call is
// emitted with an empty offset, and CaptureArray fills it at the first draw that reads the array.
void SetPointer(ClientArray& a, Op op, GLint size, GLenum type, GLsizei stride, const void* pointer) {
    a.size = size;
    a.type = type;
    a.stride = stride;
    a.pointer = pointer;
    uint32_t* p = Emit(op, 4);
    p[0] = uint32_t(size);
    p[1] = type;
    p[2] = uint32_t(stride);
    p[3] = kNoSlot;
    // Kept as an index and not as an address, because the words go on growing before the draw
    // comes back to this one.
    a.slot = size_t(p + 3 - g_rec.out->words.data());
}

// Copies elements 0 to last of an enabled array for the draw that reads them, and points the
// array's pointer call at the copy; a second draw from the same pointer gets a call of its own.
void CaptureArray(ClientArray& a, Op op, uint32_t last) {
    // The draw does not read a disabled array, so its pointer call keeps the empty offset.
    if (!a.enabled || !a.pointer) return;
    const size_t element = size_t(a.size) * TypeSize(a.type);
    // A stride of 0 means tightly packed: three floats per element then lie 12 bytes apart.
    const size_t stride = a.stride ? size_t(a.stride) : element;
    // The last element adds only its own bytes, not a whole stride, so the copy does not run past
    // the game's array. With 12-byte elements, a stride of 20 and last at 3, it takes 3 * 20 + 12
    // = 72 bytes.
    const uint32_t offset = CopyData(a.pointer, size_t(last) * stride + element);
    // The slot is not cleared once filled; it is the word itself, no longer kNoSlot, that sends
    // the next draw on to the code below.
    if (a.slot != kNoSlot && g_rec.out->words[a.slot] == kNoSlot) {
        g_rec.out->words[a.slot] = offset;
        return;
    }
    // The data is copied anew for each draw, since the game may have rewritten the array in
    // between, and the earlier draw must keep the copy it used.
    uint32_t* p = Emit(op, 4);
    --g_rec.stats.calls;  // the game made no such call
    p[0] = uint32_t(a.size);
    p[1] = a.type;
    p[2] = uint32_t(a.stride);
    p[3] = offset;
    a.slot = kNoSlot;
}

void RecordDraw(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint first) {
    // An empty draw leaves no trace in the stream or in the counts.
    if (count <= 0) return;
    // Elements before first are copied too, so that first can be replayed unchanged: first 4 and
    // count 6 copy elements 0 to 9.
    uint32_t last = uint32_t(first + count - 1);
    if (indices) {
        last = 0;
        // The highest index decides how much of the arrays to copy. Indices 0, 1, 2, 2, 1, 3 give
        // last 3, so four elements are copied, though the draw counts as six vertices.
        for (GLsizei i = 0; i < count; ++i) {
            uint32_t index = type == GL_UNSIGNED_SHORT ? static_cast<const uint16_t*>(indices)[i]
                           : type == GL_UNSIGNED_BYTE  ? static_cast<const uint8_t*>(indices)[i]
                                                       : static_cast<const uint32_t*>(indices)[i];
            if (index > last) last = index;
        }
    }
    // The arrays come before the draw's own words, because Replay runs in order and the pointers
    // must be set when it reaches the draw.
    CaptureArray(g_rec.vertices, kVertexPointer, last);
    CaptureArray(g_rec.texCoords, kTexCoordPointer, last);
    ++g_rec.stats.draws;
    g_rec.stats.vertices += uint32_t(count);
    if (indices) {
        const uint32_t offset = CopyData(indices, size_t(count) * TypeSize(type));
        Emit4(kDrawElements, mode, uint32_t(count), type, offset);
    } else {
        // The fourth word is filler that Replay does not read.
        Emit4(kDrawArrays, mode, uint32_t(first), uint32_t(count), 0);
    }
}

ClientArray* ArrayFor(GLenum cap) {
    if (cap == GL_VERTEX_ARRAY) return &g_rec.vertices;
    if (cap == GL_TEXTURE_COORD_ARRAY) return &g_rec.texCoords;
    // Other arrays are not followed: enabling one is recorded, but its data is not.
    return nullptr;
}

inline bool On() { return g_rec.out != nullptr; }

}  // namespace

void Recording::Clear() {
    words.clear();
    data.clear();
    frames.clear();
    resourceCalls = 0;
}

bool Recording::SameStream(const Recording& other) const {
    if (words != other.words || data != other.data || frames.size() != other.frames.size()) return false;
    // The same words could be cut into frames at different places, so the ends are compared as
    // well. Statistics and resourceCalls play no part in the result.
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].wordsEnd != other.frames[i].wordsEnd) return false;
    }
    return true;
}

// Empties the recording before use, so calling it again with the same one drops the frames
// recorded so far. From here until Stop, wrapped GL calls do not reach the driver.
void Record(Recording* recording) {
    recording->Clear();
    g_rec.out = recording;
    g_rec.stats = FrameStats();
    // Pointers set before the recording began are captured again at their first draw.
    g_rec.vertices.slot = kNoSlot;
    g_rec.texCoords.slot = kNoSlot;
}

void EndFrame() {
    if (!On()) return;
    Recording::Frame f;
    // Ends are running totals over the whole recording, so a frame starts where the one before it
    // ended. Calls made after the last EndFrame belong to no frame.
    f.wordsEnd = g_rec.out->words.size();
    f.dataEnd = g_rec.out->data.size();
    f.stats = g_rec.stats;
    g_rec.out->frames.push_back(f);
    g_rec.stats = FrameStats();
}

// The recording keeps its contents for Replay and comparison. Calling this with nothing being
// recorded changes nothing.
void Stop() { g_rec.out = nullptr; }

bool IsRecording() { return On(); }

bool HaveDriver() { return g_driver.complete; }

// Goes to the driver even during a recording and blocks until the GL work issued so far is done,
// so a time taken after it includes that work.
void Finish() { g_driver.Finish(); }

// The frame index must be below r.frames.size(); it is not checked. State set by earlier frames is
// not set again, so the frame draws on whatever GL state is current.
void Replay(const Recording& r, size_t frame) {
    const Driver& d = g_driver;
    const uint32_t* w = r.words.data();
    // With ends at 100 and 250, frame 1 covers words 100 to 249.
    size_t i = frame == 0 ? 0 : r.frames[frame - 1].wordsEnd;
    const size_t end = r.frames[frame].wordsEnd;
    const uint8_t* data = r.data.data();
    while (i < end) {
        const uint32_t op = w[i] & 0xFF, n = w[i] >> 8;
        const uint32_t* a = w + i + 1;
        // Moves on to the next call before the switch, while a still points at this call's
        // arguments.
        i += 1 + n;
        switch (Op(op)) {
            case kViewport: d.Viewport(GLint(a[0]), GLint(a[1]), GLsizei(a[2]), GLsizei(a[3])); break;
            case kEnable: d.Enable(a[0]); break;
            case kDisable: d.Disable(a[0]); break;
            case kBlendFunc: d.BlendFunc(a[0], a[1]); break;
            case kColorMask: d.ColorMask(GLboolean(a[0]), GLboolean(a[1]), GLboolean(a[2]), GLboolean(a[3])); break;
            case kColor4f: d.Color4f(Float(a[0]), Float(a[1]), Float(a[2]), Float(a[3])); break;
            case kClearColor: d.ClearColor(Float(a[0]), Float(a[1]), Float(a[2]), Float(a[3])); break;
            case kClear: d.Clear(a[0]); break;
            case kMatrixMode: d.MatrixMode(a[0]); break;
            case kLoadIdentity: d.LoadIdentity(); break;
            // The sixteen words hold the floats' own bits, so they can be handed over in place.
            case kLoadMatrixf: d.LoadMatrixf(reinterpret_cast<const GLfloat*>(a)); break;
            case kMultMatrixf: d.MultMatrixf(reinterpret_cast<const GLfloat*>(a)); break;
            case kRotatef: d.Rotatef(Float(a[0]), Float(a[1]), Float(a[2]), Float(a[3])); break;
            case kTranslatef: d.Translatef(Float(a[0]), Float(a[1]), Float(a[2])); break;
            case kOrthof:
                d.Orthof(Float(a[0]), Float(a[1]), Float(a[2]), Float(a[3]), Float(a[4]), Float(a[5]));
                break;
            case kLineWidth: d.LineWidth(Float(a[0])); break;
            case kPointSize: d.PointSize(Float(a[0])); break;
            case kBindTexture: d.BindTexture(a[0], a[1]); break;
            case kEnableClientState: d.EnableClientState(a[0]); break;
            case kDisableClientState: d.DisableClientState(a[0]); break;
            case kVertexPointer:
            case kTexCoordPointer: {
                // A pointer no draw read is set all the same, to the start of the data.
                const uint8_t* p = a[3] == kNoSlot ? data : data + a[3];
                if (Op(op) == kVertexPointer) d.VertexPointer(GLint(a[0]), a[1], GLsizei(a[2]), p);
                else d.TexCoordPointer(GLint(a[0]), a[1], GLsizei(a[2]), p);
                break;
            }
            // The indices are read from the recording's copy in client memory, so the recording
            // must stay unchanged while it is replayed.
            case kDrawElements: d.DrawElements(a[0], GLsizei(a[1]), a[2], data + a[3]); break;
            case kDrawArrays: d.DrawArrays(a[0], GLint(a[1]), GLsizei(a[2])); break;
            case kBindFramebuffer: d.BindFramebufferOES(a[0], a[1]); break;
            case kBindRenderbuffer: d.BindRenderbufferOES(a[0], a[1]); break;
        }
    }
}

}  // namespace glstream

using glstream::Bits;
using glstream::Emit0;
using glstream::Emit1;
using glstream::Emit2;
using glstream::Emit4;
using glstream::g_driver;
using glstream::g_rec;
using glstream::On;

extern "C" {

// Negative positions survive the trip: -1 is stored as 4294967295, and the cast back to GLint in
// Replay makes it -1 again.
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (!On()) return g_driver.Viewport(x, y, width, height);
    Emit4(glstream::kViewport, uint32_t(x), uint32_t(y), uint32_t(width), uint32_t(height));
}

void glEnable(GLenum cap) {
    if (!On()) return g_driver.Enable(cap);
    Emit1(glstream::kEnable, cap);
}

void glDisable(GLenum cap) {
    if (!On()) return g_driver.Disable(cap);
    Emit1(glstream::kDisable, cap);
}

void glBlendFunc(GLenum sfactor, GLenum dfactor) {
    if (!On()) return g_driver.BlendFunc(sfactor, dfactor);
    Emit2(glstream::kBlendFunc, sfactor, dfactor);
}

void glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
    if (!On()) return g_driver.ColorMask(r, g, b, a);
    Emit4(glstream::kColorMask, r, g, b, a);
}

void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    if (!On()) return g_driver.Color4f(r, g, b, a);
    Emit4(glstream::kColor4f, Bits(r), Bits(g), Bits(b), Bits(a));
}

void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    if (!On()) return g_driver.ClearColor(r, g, b, a);
    Emit4(glstream::kClearColor, Bits(r), Bits(g), Bits(b), Bits(a));
}

void glClear(GLbitfield mask) {
    if (!On()) return g_driver.Clear(mask);
    Emit1(glstream::kClear, mask);
}

void glMatrixMode(GLenum mode) {
    if (!On()) return g_driver.MatrixMode(mode);
    Emit1(glstream::kMatrixMode, mode);
}

void glLoadIdentity(void) {
    if (!On()) return g_driver.LoadIdentity();
    Emit0(glstream::kLoadIdentity);
}

void glLoadMatrixf(const GLfloat* m) {
    if (!On()) return g_driver.LoadMatrixf(m);
    // The matrix is copied at the call, so the game may reuse its own array at once.
    std::memcpy(glstream::Emit(glstream::kLoadMatrixf, 16), m, 16 * sizeof(float));
}

void glMultMatrixf(const GLfloat* m) {
    if (!On()) return g_driver.MultMatrixf(m);
    std::memcpy(glstream::Emit(glstream::kMultMatrixf, 16), m, 16 * sizeof(float));
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    if (!On()) return g_driver.Rotatef(angle, x, y, z);
    Emit4(glstream::kRotatef, Bits(angle), Bits(x), Bits(y), Bits(z));
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    if (!On()) return g_driver.Translatef(x, y, z);
    uint32_t* p = glstream::Emit(glstream::kTranslatef, 3);
    p[0] = Bits(x);
    p[1] = Bits(y);
    p[2] = Bits(z);
}

void glOrthof(GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f) {
    if (!On()) return g_driver.Orthof(l, r, b, t, n, f);
    uint32_t* p = glstream::Emit(glstream::kOrthof, 6);
    const float v[6] = {l, r, b, t, n, f};
    for (int i = 0; i < 6; ++i) p[i] = Bits(v[i]);
}

void glLineWidth(GLfloat width) {
    if (!On()) return g_driver.LineWidth(width);
    Emit1(glstream::kLineWidth, Bits(width));
}

void glPointSize(GLfloat size) {
    if (!On()) return g_driver.PointSize(size);
    Emit1(glstream::kPointSize, Bits(size));
}

void glBindTexture(GLenum target, GLuint name) {
    if (!On()) return g_driver.BindTexture(target, name);
    // The name is replayed as it stands, so a stream meant for the driver must use textures that
    // were made outside a recording.
    Emit2(glstream::kBindTexture, target, name);
}

void glEnableClientState(GLenum cap) {
    if (!On()) return g_driver.EnableClientState(cap);
    // The flag tells CaptureArray whether a draw reads this array; the call is recorded as well,
    // so that Replay switches the driver's array too.
    if (glstream::ClientArray* a = glstream::ArrayFor(cap)) a->enabled = true;
    Emit1(glstream::kEnableClientState, cap);
}

void glDisableClientState(GLenum cap) {
    if (!On()) return g_driver.DisableClientState(cap);
    if (glstream::ClientArray* a = glstream::ArrayFor(cap)) a->enabled = false;
    Emit1(glstream::kDisableClientState, cap);
}

void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    if (!On()) return g_driver.VertexPointer(size, type, stride, pointer);
    glstream::SetPointer(g_rec.vertices, glstream::kVertexPointer, size, type, stride, pointer);
}

void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    if (!On()) return g_driver.TexCoordPointer(size, type, stride, pointer);
    glstream::SetPointer(g_rec.texCoords, glstream::kTexCoordPointer, size, type, stride, pointer);
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices) {
    if (!On()) return g_driver.DrawElements(mode, count, type, indices);
    glstream::RecordDraw(mode, count, type, indices, 0);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    if (!On()) return g_driver.DrawArrays(mode, first, count);
    // The type is 0 because without indices RecordDraw does not look at it.
    glstream::RecordDraw(mode, count, 0, nullptr, first);
}

void glBindFramebufferOES(GLenum target, GLuint framebuffer) {
    if (!On()) return g_driver.BindFramebufferOES(target, framebuffer);
    Emit2(glstream::kBindFramebuffer, target, framebuffer);
}

void glBindRenderbufferOES(GLenum target, GLuint renderbuffer) {
    if (!On()) return g_driver.BindRenderbufferOES(target, renderbuffer);
    Emit2(glstream::kBindRenderbuffer, target, renderbuffer);
}

// Only a live driver can make and fill textures: while recording they are counted, and a
// texture asked for then gets a name no real texture has.
void glGenTextures(GLsizei n, GLuint* names) {
    if (!On()) return g_driver.GenTextures(n, names);
    ++g_rec.out->resourceCalls;
    // The first three names handed out are 1048576, 1048577 and 1048578.
    for (GLsizei i = 0; i < n; ++i) names[i] = g_rec.nextFakeTexture++;
}

void glDeleteTextures(GLsizei n, const GLuint* names) {
    if (!On()) return g_driver.DeleteTextures(n, names);
    // Nothing is freed, and a deleted made-up name is not given out again.
    ++g_rec.out->resourceCalls;
}

void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
    if (!On()) {
        return g_driver.TexImage2D(target, level, internalFormat, width, height, border, format,
                                   type, pixels);
    }
    // The pixels are not kept, so Replay cannot repeat an upload. A resourceCalls of 0 shows that
    // a stream made no texture calls of this kind.
    ++g_rec.out->resourceCalls;
}

void glTexParameterf(GLenum target, GLenum pname, GLfloat param) {
    if (!On()) return g_driver.TexParameterf(target, pname, param);
    ++g_rec.out->resourceCalls;
}

GLenum glGetError(void) {
    if (!On()) return g_driver.GetError();
    // The driver has seen none of the recorded calls, so it is not asked about them.
    return GL_NO_ERROR;
}

}  // extern "C"
