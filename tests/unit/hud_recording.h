// What the HUD and the radar drew, read back from the recording GL stand-in in landscape
// pixels: the draws of one picture, their rectangles, colours and opacities.
#pragma once

#include "engine/renderer.h"
#include "engine/texture.h"
#include "gl_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace hudtest {

// The landscape rectangle a draw covers (a turned quad's bounding box).
struct Box {
    float left = 0, top = 0, right = 0, bottom = 0;
    float CentreX() const { return (left + right) * 0.5f; }
    float CentreY() const { return (top + bottom) * 0.5f; }
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
};

inline Box BoxOf(const glrec::DrawCall& d) {
    Box b;
    if (d.vertices.empty()) return b;
    b.left = b.right = d.vertices[0].landscapeX;
    b.top = b.bottom = d.vertices[0].landscapeY;
    for (const glrec::RecordedVertex& v : d.vertices) {
        b.left = std::min(b.left, v.landscapeX);
        b.right = std::max(b.right, v.landscapeX);
        b.top = std::min(b.top, v.landscapeY);
        b.bottom = std::max(b.bottom, v.landscapeY);
    }
    return b;
}

// The length of a quad's first edge: its own side, however it is turned.
inline float FirstEdge(const glrec::DrawCall& d) {
    if (d.vertices.size() < 2) return 0;
    return std::hypot(d.vertices[1].landscapeX - d.vertices[0].landscapeX,
                      d.vertices[1].landscapeY - d.vertices[0].landscapeY);
}

// The draw's colour as 0xRRGGBB.
inline uint32_t ColourOf(const glrec::DrawCall& d) {
    uint32_t c = 0;
    for (int i = 0; i < 3; ++i) c = (c << 8) | uint32_t(std::lround(d.colour[i] * 255.0f));
    return c;
}
inline float AlphaOf(const glrec::DrawCall& d) { return d.colour[3]; }

inline unsigned NameOf(const Texture* t) { return t && t->glName > 0 ? unsigned(t->glName) : 0u; }
inline unsigned NameOf(Renderer& r, std::string_view picture) {
    return NameOf(r.GetTexture(picture, false, true));
}

// The draws that used the texture, in drawing order.
inline std::vector<const glrec::DrawCall*> WithTexture(const std::vector<glrec::DrawCall>& draws,
                                                       unsigned name) {
    std::vector<const glrec::DrawCall*> found;
    for (const glrec::DrawCall& d : draws) {
        if (name != 0 && d.texturing && d.texture == name) found.push_back(&d);
    }
    return found;
}
inline std::vector<const glrec::DrawCall*> WithPicture(Renderer& r,
                                                       const std::vector<glrec::DrawCall>& draws,
                                                       std::string_view picture) {
    return WithTexture(draws, NameOf(r, picture));
}

// Records afresh on the portrait surface (320 wide) with the renderer's matrices loaded again,
// so that what follows lands where it would on the screen.
inline void BeginRecording(Renderer& r, int portraitHeight) {
    glrec::Reset();
    glrec::SetSurface(320, portraitHeight, true);
    r.SetViewport(320, portraitHeight);
    r.Set2DMode(false, true);
}
inline std::vector<glrec::DrawCall> EndRecording() {
    std::vector<glrec::DrawCall> draws = glrec::Get().draws;
    glrec::SetRecording(false);
    return draws;
}

}  // namespace hudtest
