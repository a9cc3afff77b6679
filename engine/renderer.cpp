#include "engine/renderer.h"

#include "platform/gles.h"

#include <cmath>

namespace {

const uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

void SetColour(uint32_t colour, float alpha) {
    glColor4f(ColourChannel(colour, 0), ColourChannel(colour, 1), ColourChannel(colour, 2), alpha);
}

}  // namespace

Renderer::Renderer() {
    glViewport(0, 0, 640, 480);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

Renderer::~Renderer() { ReleaseAllGraphics(); }

void Renderer::ReleaseAllGraphics() { ClearTextures(); }

void Renderer::SetScreen(int width, int height, bool isRotated) {
    surfaceWidth = width;
    surfaceHeight = height;
    rotated = isRotated;
    UpdateProjection();
}

void Renderer::SetViewport(int width, int height) {
    surfaceWidth = width;
    surfaceHeight = height;
    glViewport(0, 0, width, height);
}

int Renderer::GetScreenWidth() const { return rotated ? surfaceHeight : surfaceWidth; }

int Renderer::GetScreenHeight() const { return rotated ? surfaceWidth : surfaceHeight; }

void Renderer::Clear(const float rgb[3]) {
    glClearColor(rgb[0], rgb[1], rgb[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::UpdateProjection() {
    Matrix4 p;
    Perspective(p, camera.near, camera.far, camera.fovY,
                float(GetScreenHeight()) / float(GetScreenWidth()));
    SetProjection(p);
    camera.SetProjectionMatrix(p);
    UpdateViewportMatrix();
}

void Renderer::SetProjection(const Matrix4& p) {
    projection = p;
    UpdateDerived();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (rotated) glRotatef(-90, 0, 0, 1);
    glMultMatrixf(projection.m);
    glMatrixMode(GL_MODELVIEW);
}

void Renderer::SetView(const Matrix4& v) {
    view = v;
    UpdateDerived();
    LoadModelView();
}

void Renderer::SetModel(const Matrix4& m) {
    model = m;
    LoadModelView();
}

void Renderer::LoadModelView() {
    MultiplyInto(view, model, modelView);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelView.m);
}

void Renderer::UpdateDerived() {
    MultiplyInto(view, model, modelView);
    MultiplyInto(projection, view, viewProjection);
    MultiplyInto(viewportMatrix, viewProjection, screenTransform);
}

void Renderer::UpdateViewportMatrix() {
    const float w = float(GetScreenWidth()), h = float(GetScreenHeight());
    viewportMatrix = Matrix4();
    viewportMatrix.m[0] = w / 2;
    viewportMatrix.m[5] = -h / 2;
    viewportMatrix.m[12] = w / 2;
    viewportMatrix.m[13] = h / 2;
}

void Renderer::BeginFrame3D(float dt) {
    camera.Update(dt);
    if (camera.projectionDirty) UpdateProjection();
    SetView(camera.view);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    in2D = false;
    const float k = g_shakeScale, sx = g_shakeOffset[0], sy = g_shakeOffset[1];
    glViewport(int(k * sx), int(k * sy), int(float(surfaceWidth) + k * sx),
               int(float(surfaceHeight) + k * sy));
}

void Renderer::Set2DMode(bool twoD, bool force) {
    if (twoD == in2D && !force) return;
    if (!twoD) {
        UpdateProjection();
        SetView(view);
        in2D = false;
        return;
    }
    const float ws = float(surfaceWidth), hs = float(surfaceHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(ws, 0, 0, hs, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (rotated) {
        glTranslatef(0, hs, 0);
        glRotatef(-90, 0, 0, 1);
    }
    in2D = true;
}

void Renderer::SetBlendMode(int mode) {
    switch (mode) {
        case 1: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
        case 2: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
        case 3: glBlendFunc(GL_ONE, GL_ONE); break;
        default: break;
    }
}

void Renderer::SetAlphaBlend(bool normal) { SetBlendMode(normal ? 2 : 1); }

void Renderer::SetCulling(bool on) {
    if (on) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

void Renderer::BindTexture(const Texture* texture) {
    if (!texture) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GLuint(texture->glName < 0 ? 0 : texture->glName));
}

Texture* Renderer::GetTexture(const std::string& name, bool mipmaps, bool smooth) {
    auto found = textures.find(name);
    if (found != textures.end()) return found->second;
    Texture* texture = new Texture;
    texture->mipmaps = mipmaps;
    texture->smooth = smooth;
    texture->LoadFile(name);
    textures[name] = texture;
    BindTexture(texture);
    return texture;
}

void Renderer::BindTextureByName(const std::string& name) {
    auto found = textures.find(name);
    BindTexture(found == textures.end() ? nullptr : found->second);
}

void Renderer::ClearTextures() {
    for (auto& entry : textures) {
        GLuint name = GLuint(entry.second->glName < 0 ? 0 : entry.second->glName);
        glDeleteTextures(1, &name);
        entry.second->glName = -1;
        delete entry.second;
    }
    textures.clear();
}

void Renderer::DrawQuad2D(float x1, float y1, float x2, float y2, uint32_t colour, float alpha,
                          float rotation, float u0, float v0, float u1, float v1) {
    Set2DMode(true, false);
    float xy[8] = {x1, y1, x2, y1, x2, y2, x1, y2};
    const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
    if (rotation != 0) {
        const double a = double(rotation) * 0.017453292;
        const double c = std::cos(a), s = std::sin(a);
        const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
        for (int i = 0; i < 4; ++i) {
            const double dx = xy[2 * i] - cx, dy = xy[2 * i + 1] - cy;
            xy[2 * i] = float(cx + dx * c - dy * s);
            xy[2 * i + 1] = float(cy + dx * s + dy * c);
        }
    }
    SetColour(colour, alpha);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, xy);
    glTexCoordPointer(2, GL_FLOAT, 0, uv);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, kQuadIndices);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void Renderer::DrawSprite(const SpriteDesc& d) {
    const float ws = float(surfaceWidth), hs = float(surfaceHeight);
    float x = d.x, y = d.y;
    if (d.positionMode == 10) {
        x = d.x * hs;
        y = d.y * ws;
    }
    float w = 0, h = 0;
    switch (d.sizeMode) {
        case 5:
            if (d.texture) {
                w = float(d.texture->width);
                h = float(d.texture->height);
            }
            break;
        case 6: w = d.w * ws; h = d.h * ws; break;
        case 7: w = float(NextPowerOfTwo(int(d.w * ws))); h = float(NextPowerOfTwo(int(d.h * ws))); break;
        case 8: w = d.w; h = d.h; break;
        case 9: w = float(NextPowerOfTwo(int(d.w))); h = float(NextPowerOfTwo(int(d.h))); break;
        default: break;
    }
    if (d.horizontalAnchor == 1) x -= w;
    if (d.horizontalAnchor == 2) x -= w / 2;
    if (d.verticalAnchor == 2) y -= h / 2;
    if (d.verticalAnchor == 4) y -= h;
    const float pw = float(NextPowerOfTwo(int(w))), ph = float(NextPowerOfTwo(int(h)));
    BindTexture(d.texture);
    DrawQuad2D(x, y, x + pw, y + ph, d.colour, d.alpha, d.rotation, d.u0, d.v0, d.u1, d.v1);
}

void Renderer::SetFog(float near, float far, uint32_t colour) {
    fogNear = near;
    fogFar = far;
    fogColour = colour;
}
