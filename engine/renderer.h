// The one object that talks to OpenGL ES: matrices, the 2D and 3D modes that map landscape
// pixels onto the portrait surface, blending, fog, the texture cache and the drawing
// primitives. Everything that draws receives it by reference; it owns its camera and every
// cached texture.
#pragma once

#include "engine/camera.h"
#include "engine/math.h"
#include "engine/texture.h"

#include <cstdint>
#include <map>
#include <string>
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

    void SetBlendMode(int mode);
    void SetAlphaBlend(bool normal);
    void SetCulling(bool on);
    void BindTexture(const Texture* texture);

    // The texture cache: a name is loaded once, with the flags of its first request.
    Texture* GetTexture(const std::string& name, bool mipmaps, bool smooth);
    void BindTextureByName(const std::string& name);
    void ClearTextures();

    void DrawQuad2D(float x1, float y1, float x2, float y2, uint32_t colour, float alpha,
                    float rotation, float u0, float v0, float u1, float v1);
    void DrawSprite(const SpriteDesc& desc);

    void SetFog(float near, float far, uint32_t colour);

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
    std::map<std::string, Texture*> textures;
    bool fogEnabled = false;
    float fogNear = 500.0f;
    float fogFar = 5000.0f;
    uint32_t fogColour = 0;

private:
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
