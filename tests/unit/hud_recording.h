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

// The landscape point where a textured draw has texture coordinates (u, v), worked out from
// its vertices as the affine map they follow: the renderer draws only the part of a quad that
// can show, so the drawn vertices may not reach the picture's corners. False without three
// vertices that are not in line.
inline bool PictureAt(const glrec::DrawCall& d, float u, float v, float& x, float& y) {
    const std::vector<glrec::RecordedVertex>& vs = d.vertices;
    if (vs.empty()) return false;
    const glrec::RecordedVertex& a = vs[0];
    for (size_t i = 1; i < vs.size(); ++i) {
        for (size_t j = i + 1; j < vs.size(); ++j) {
            const glrec::RecordedVertex &b = vs[i], &c = vs[j];
            const float bu = b.u - a.u, bv = b.v - a.v, cu = c.u - a.u, cv = c.v - a.v;
            const float det = bu * cv - bv * cu;
            if (std::fabs(det) < 1e-12f) continue;
            // Position = a + (u - a.u) * pu + (v - a.v) * pv, from the two other corners.
            auto along = [&](float pb, float pc) {
                const float pu = (pb * cv - pc * bv) / det, pv = (bu * pc - cu * pb) / det;
                return (u - a.u) * pu + (v - a.v) * pv;
            };
            x = a.landscapeX + along(b.landscapeX - a.landscapeX, c.landscapeX - a.landscapeX);
            y = a.landscapeY + along(b.landscapeY - a.landscapeY, c.landscapeY - a.landscapeY);
            return true;
        }
    }
    return false;
}

// The landscape rectangle a picture's quad spans where its texture coordinates run over
// u0..u1 and v0..v1 (the whole picture by default).
inline Box PictureBox(const glrec::DrawCall& d, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    Box box;
    bool first = true;
    for (const float u : {u0, u1}) {
        for (const float v : {v0, v1}) {
            float x = 0, y = 0;
            if (!PictureAt(d, u, v, x, y)) return BoxOf(d);
            if (first) box = {x, y, x, y};
            first = false;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// The length of a picture's top edge, however it is turned.
inline float PictureWidth(const glrec::DrawCall& d) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!PictureAt(d, 0, 0, x0, y0) || !PictureAt(d, 1, 0, x1, y1)) return 0;
    return std::hypot(x1 - x0, y1 - y0);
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
