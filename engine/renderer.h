// The one object that talks to OpenGL ES: matrices, the 2D and 3D modes that map landscape
// pixels onto the portrait surface, blending, fog, the texture cache and the drawing
// primitives. Everything that draws receives it by reference; it owns its camera and every
// cached texture.
#pragma once

#include "engine/camera.h"
#include "engine/math.h"
#include "engine/texture.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// A sprite to draw: filled by the caller, handed to DrawSprite.
struct SpriteDesc {
    Texture* texture = nullptr;
    uint32_t colour = 0xFFFFFF;
    float alpha = 1.0f;
    int32_t horizontalAnchor = 0;  // 1: x is the right edge, 2: the centre, else the left edge
    int32_t verticalAnchor = 0;    // 2: y is the centre, 4: the bottom edge, else the top edge
    int32_t sizeMode = 5;          // 5 image size, 6/7 fractions of the landscape height, 8/9 pixels
    int32_t positionMode = 0;      // 10: x and y are fractions of the landscape size
    float x = 0, y = 0, w = 0, h = 0;
    float rotation = 0;            // degrees about the rectangle's centre
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
};

// The blend functions the game draws with, by the numbers SetBlendMode takes.
enum BlendMode : int {
    kBlendAdditive = 1,          // source alpha, one: glows add up, weighted by their opacity
    kBlendTransparent = 2,       // source alpha, one minus source alpha: ordinary transparency
    kBlendAddIgnoringAlpha = 3,  // one, one: the colour adds as it stands
};

class Renderer {
public:
    Renderer();
    ~Renderer();

    void ReleaseAllGraphics();
    void SetScreen(int width, int height, bool rotated);
    void SetViewport(int width, int height);
    int GetScreenWidth() const;   // landscape width
    int GetScreenHeight() const;  // landscape height
    void Clear(const float rgb[3]);

    void UpdateProjection();
    void SetProjection(const Matrix4& projection);
    void SetView(const Matrix4& view);
    void SetModel(const Matrix4& model);
    void BeginFrame3D(float dt);
    void Set2DMode(bool twoD, bool force);

    void PushModel(const Matrix4& m);  // model := model * m; the old one is kept
    void PopModel();                   // the identity when nothing was pushed

    // One of the BlendMode values below; any other value leaves the blend function as it is.
    void SetBlendMode(int mode);
    void SetAlphaBlend(bool normal);
    void SetCulling(bool on);
    void DisableLineSmoothing();
    void BindTexture(const Texture* texture);

    // The texture cache: a name is loaded once, with the flags of its first request. Names are
    // taken as views so that asking by a literal every frame costs a lookup and no string.
    Texture* GetTexture(std::string_view name, bool mipmaps, bool smooth);
    void BindTextureByName(std::string_view name);
    void ClearTextures();

    // Primitives. kind 2 is a triangle strip, 3 a fan, anything else separate triangles; uv
    // may be null. Indices are unsigned 16-bit; 2D coordinates are landscape pixels.
    void DrawTriangles3D(int kind, const Vector3* vertices, const uint16_t* indices, const float* uv,
                         int indexCount, uint32_t colour, float alpha);
    void DrawTriangles2D(int kind, const float* xy, const uint16_t* indices, const float* uv,
                         int indexCount, uint32_t colour, float alpha);
    void DrawPoint3D(const Vector3& p, float size, uint32_t colour, float alpha);
    void DrawLines2D(const float* xy, const uint16_t* indices, int indexCount, float width,
                     uint32_t colour, float alpha);
    void DrawLine2D(float x0, float y0, float x1, float y1, float width, uint32_t colour, float alpha);
    void DrawLines3D(const Vector3* vertices, const uint16_t* indices, int indexCount, float width,
                     uint32_t colour, float alpha, bool glow);
    void DrawLine3D(const Vector3& p0, const Vector3& p1, float width, uint32_t colour, float alpha,
                    bool glow);
    // Only the part of a textured quad that can show is drawn: the rest of the bound picture
    // is fully transparent and adds nothing under the blending in force, so the frame is the
    // same. Likewise a quad that is off the screen, or that blending makes invisible (no
    // alpha, or black added), draws nothing.
    void DrawQuad2D(float x1, float y1, float x2, float y2, uint32_t colour, float alpha,
                    float rotation, float u0, float v0, float u1, float v1);
    void DrawSprite(const SpriteDesc& desc);
    // Soft lines: one textured quad per index pair, thickened in screen y.
    void DrawBands2D(const float* xy, const uint16_t* indices, int indexCount, float halfWidth,
                     uint32_t colour, float alpha);
    void DrawProjectedBands(const Vector3* vertices, const uint16_t* indices, int indexCount,
                            float halfWidth, uint32_t colour, float alpha);

    // For code that builds its own batches of 2D quads (text) and skips what cannot show:
    // false when the blending in force makes this colour and alpha invisible; false when the
    // rectangle lies off the screen; the bound texture when what of it is transparent is
    // known and the blending leaves the picture alone there (so that CutToInk may cut a
    // quad down), otherwise null.
    bool BlendingShows(uint32_t colour, float alpha) const;
    bool OnScreen(float x1, float y1, float x2, float y2) const;
    const Texture* InkedTexture() const;

    void SetFog(float near, float far, uint32_t colour);
    float GetFogFactor(const SceneObject3D& object) const;
    uint32_t ApplyFog(uint32_t colour, float factor) const;
    // The landscape pixel (x, y) of a world point, with its depth in z and w = 1.
    Vector4 Project(const Vector3& worldPoint) const;
    // The world-space ray through a landscape pixel.
    void PickRay(float x, float y, Vector3& origin, Vector3& direction) const;

    int32_t surfaceWidth = 640;
    int32_t surfaceHeight = 480;
    bool rotated = false;
    bool in2D = false;
    Matrix4 model;
    Matrix4 view;
    Matrix4 projection;
    Matrix4 modelView;
    Matrix4 viewProjection;
    Matrix4 screenTransform;
    Matrix4 viewportMatrix;
    std::vector<Matrix4> modelStack;
    Camera camera;
    std::map<std::string, Texture*, std::less<>> textures;  // owned
    bool fogEnabled = false;
    float fogNear = 500.0f;
    float fogFar = 5000.0f;
    uint32_t fogColour = 0;

private:
    // The blending the frame is under, as far as the renderer set it: 0 until the first 3D
    // frame turns blending on, then the SetBlendMode number.
    int blendMode_ = 0;
    const Texture* bound_ = nullptr;  // the texture BindTexture last bound, or null
    // True while the viewport maps the surface one to one, as it does unless the camera shakes.
    bool viewportOneToOne_ = true;

    // One band per index pair whose points both lie below pointCount; the others are skipped.
    void DrawBandPairs(const float* xy, int pointCount, const uint16_t* indices, int indexCount,
                       float halfWidth, uint32_t colour, float alpha);
    void DrawBand(const float* a, const float* b, float halfWidth, uint32_t colour, float alpha);
    // Indexed triangles from a client array of 2 or 3 floats a vertex, with optional uv.
    void DrawIndexed(int kind, int dimensions, const float* vertices, const uint16_t* indices,
                     const float* uv, int indexCount, uint32_t colour, float alpha);
    void LoadModelView();
    void UpdateDerived();
    void UpdateViewportMatrix();

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
};

// Colour channel c (0 red, 1 green, 2 blue) of a packed 0xRRGGBB colour, from 0 to 1.
inline float ColourChannel(uint32_t colour, int c) {
    return float((colour >> (16 - 8 * c)) & 0xFF) / 255.0f;
}
