// A recording stand-in for OpenGL ES, linked into the unit tests in place of the driver's
// entry points: every call the game makes is noted, the fixed-function state (matrix stacks,
// viewport, blending, colour, bound texture, client arrays) is kept as a driver would, and
// every draw is recorded with its vertices, so tests can check what reached the screen and
// where. No display and no GL context are needed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glrec {

struct RecordedVertex {
    float x = 0, y = 0, z = 0;  // as handed to glVertexPointer (z = 0 for 2-component arrays)
    float u = 0, v = 0;         // from glTexCoordPointer when that array is enabled, else 0
    // The vertex after the projection and model-view matrices, the perspective divide and the
    // viewport: pixels of the portrait surface with GL's origin at the bottom left...
    float surfaceX = 0, surfaceY = 0;
    // ...and the same point as the player sees it on the landscape screen: pixels from the
    // top-left corner, on the surface SetSurface describes (by default a 320-wide portrait
    // surface turned as the game turns it).
    float landscapeX = 0, landscapeY = 0;
};

struct DrawCall {
    unsigned mode = 0;                      // GL_LINES, GL_TRIANGLES, GL_TRIANGLE_STRIP, ...
    std::vector<RecordedVertex> vertices;   // one per index (glDrawElements) or per element
    float colour[4] = {1, 1, 1, 1};         // the current glColor4f
    bool blend = false;
    unsigned blendSrc = 0, blendDst = 0;
    bool texturing = false;                 // GL_TEXTURE_2D enabled
    unsigned texture = 0;                   // the bound texture name
    float lineWidth = 1, pointSize = 1;
    bool lineSmooth = false;
    float projection[16] = {};
    float modelView[16] = {};
};

struct Texture {
    unsigned name = 0;
    int width = 0, height = 0;              // of the last glTexImage2D, 0 before
    unsigned format = 0;                    // its format (GL_RGBA, GL_ALPHA, ...)
    std::vector<uint8_t> pixels;            // as RGBA, rows from the top of the image
    float minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0, generateMipmap = 0;
    bool deleted = false;
};

// Everything recorded since the last Reset.
struct Log {
    std::vector<std::string> calls;   // every call with its arguments, e.g. "glOrthof(320,0,0,480,-1,1)"
    std::vector<DrawCall> draws;
    std::vector<Texture> textures;    // by creation order
    int viewport[4] = {0, 0, 0, 0};
    float clearColour[4] = {0, 0, 0, 0};
    bool colourMask[4] = {true, true, true, true};
    bool cullFace = false, depthTest = false, lighting = false;
    int matrixStackFaults = 0;        // pushes beyond GL's depth and pops of the last matrix
};

// Forgets every call and draw and resets the state to a fresh context's: identity matrices,
// the viewport over the whole 320 x 480 surface, GL's default blend function (one, zero),
// nothing enabled (texture names keep counting, so a name is never reused within a test
// program).
void Reset();
const Log& Get();
// How many recorded calls start with prefix (a function name, or a name with its arguments).
int Count(const std::string& prefix);
// The texture record for a GL name, or null; valid until the next texture is made.
const Texture* FindTexture(unsigned name);
// Makes the next glGetError report GL_OUT_OF_MEMORY once, as a failing driver would.
void FailNextGetError();
// Makes the next call of the named GL function (e.g. "glBindTexture") raise GL_OUT_OF_MEMORY,
// kept as GL keeps errors until glGetError reads them; the call itself still takes effect.
void FailNextCall(const std::string& function);

// While off, the state is still kept but no call, draw or texture picture is recorded, so the
// recorder itself touches the heap only when recording (an allocation count can turn it off).
// Reset turns it back on.
void SetRecording(bool on);
// The portrait surface that landscape positions are worked out on: width x height physical
// pixels, turned as the game turns it when rotated (landscape x = height - surfaceY, landscape
// y = width - surfaceX), else upright (landscape y = height - surfaceY). Reset restores
// 320 x 480, rotated.
void SetSurface(int width, int height, bool rotated);
// The top of a matrix stack (GL_MODELVIEW, GL_PROJECTION or GL_TEXTURE), column-major.
const float* CurrentMatrix(unsigned matrixMode);
// Where a vertex handed to a draw now would land, with the current matrices and viewport.
RecordedVertex Transform(float x, float y, float z);

}  // namespace glrec
