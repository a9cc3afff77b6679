// Draws through the game's renderer into real OpenGL (Mesa) and checks the pixels: additive
// one-pixel lines, a padded sprite at 1:1, the glyph quads of a small font made here, and
// quads the renderer cuts down to what of them can show, which must give exactly the pixels
// of the whole quads.
// Exit status 0 when every check holds; the frame is also saved by the test mode's script.
#include "engine/font.h"
#include "engine/renderer.h"
#include "files/paths.h"
#include "platform/gles.h"
#include "platform/pdl.h"
#include "platform/png_writer.h"

#include <SDL/SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Rgb {
    int r, g, b;
};

// The sprite: 100 x 30, red on the left half, blue on the right, a green row at the top.
void WriteSprite(const std::string& path) {
    std::vector<uint8_t> rgba(100 * 30 * 4);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 100; ++x) {
            uint8_t* p = &rgba[size_t((y * 100 + x) * 4)];
            p[0] = y == 0 ? 0 : x < 50 ? 255 : 0;
            p[1] = y == 0 ? 255 : 0;
            p[2] = y == 0 ? 0 : x < 50 ? 0 : 255;
            p[3] = 255;
        }
    }
    standin::WritePngRgba(path, rgba.data(), 100, 30);
}

// A font page of 64 x 64 with cells of 16 x 32: 'A' solid white, 'B' white only in its left
// half, the space an empty cell. Every other character is an empty record.
void WriteFont(const std::string& folder) {
    std::vector<uint8_t> rgba(64 * 64 * 4, 255);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            bool ink = y < 32 && (x < 16 || (x >= 32 && x < 40));
            rgba[size_t((y * 64 + x) * 4 + 3)] = ink ? 255 : 0;
        }
    }
    standin::WritePngRgba(folder + "probe.png", rgba.data(), 64, 64);
    float table[96][4] = {};
    table['A' - 32][0] = 0.0f, table['A' - 32][1] = 0.0f, table['A' - 32][2] = 0.25f, table['A' - 32][3] = 0.5f;
    table['B' - 32][0] = 0.5f, table['B' - 32][1] = 0.0f, table['B' - 32][2] = 0.75f, table['B' - 32][3] = 0.5f;
    table[0][0] = 0.75f, table[0][1] = 0.5f, table[0][2] = 1.0f, table[0][3] = 1.0f;  // the space
    FILE* f = std::fopen((folder + "probe.fnt").c_str(), "wb");
    const int header[3] = {0, 0, 0};
    std::fwrite(header, sizeof header, 1, f);
    std::fwrite(table, sizeof table, 1, f);
    std::fclose(f);
}

int g_failures = 0;

// A glow: soft alpha falling off from its middle, fully transparent beyond a radius, with
// colour left in the transparent texels (which only blending one and one shows).
void WriteGlow(const std::string& path, int size, float radius) {
    std::vector<uint8_t> rgba(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - size * 0.4f, dy = y + 0.5f - size * 0.45f;
            const float d = std::sqrt(dx * dx + dy * dy) / radius;
            uint8_t* p = &rgba[size_t((y * size + x) * 4)];
            p[0] = uint8_t(200 + x % 50);
            p[1] = uint8_t(40 + (x * y) % 200);
            p[2] = x > size * 3 / 4 ? 0 : 255;
            p[3] = d >= 1 ? 0 : uint8_t(255 * (1 - d) * (1 - d));
        }
    }
    standin::WritePngRgba(path, rgba.data(), size, size);
}

// The quads the renderer may cut, each drawn whole and then through DrawQuad2D: the surfaces
// must be the same to the byte. Corners on and off the pixel grid, at one texel a pixel,
// doubled, halved (reaching the mipmaps), at odd scales, turned, with texture coordinates
// mirrored or covering part of the picture, under all three blend modes and a shaken viewport.
void CompareCutQuads(Renderer& r, const PDL_ScreenMetrics& m) {
    struct Quad {
        const char* picture;
        int blend;
        float x1, y1, x2, y2, rotation, u0, v0, u1, v1;
    };
    const Quad quads[] = {
        {"probe_glow.png", 1, 10, 10, 74, 74, 0, 0, 0, 1, 1},
        {"probe_glow.png", 2, 100.5f, 20.25f, 164.5f, 84.25f, 0, 0, 0, 1, 1},
        {"probe_glow.png", 1, 180, 10, 308, 138, 0, 0, 0, 1, 1},
        {"probe_glow.png", 2, 320, 10, 352, 42, 0, 0, 0, 1, 1},
        {"probe_glow.png", 1, 360, 10, 460, 90, 0, 0, 0, 1, 1},
        {"probe_glow.png", 2, 10, 150, 74, 214, 0, 1, 0, 0, 1},
        {"probe_glow.png", 1, 100, 150, 132, 214, 0, 0.25f, 0, 0.75f, 1},
        {"probe_glow.png", 2, 180, 150, 244, 214, 30, 0, 0, 1, 1},
        {"probe_glow.png", 3, 260, 150, 324, 214, 0, 0, 0, 1, 1},
        {"probe_glow_mips.png", 2, 340, 150, 372, 182, 0, 0, 0, 1, 1},
        {"probe_glow_mips.png", 1, 380, 150, 444, 214, 0, 0, 0, 1, 1},
        {"probe_glow_mips.png", 2, 380, 230, 388, 238, 0, 0, 0, 1, 1},
        {"probe_glow.png", 1, 440, 250, 504, 314, 0, 0, 0, 1, 1},
        {"probe_glow.png", 2, -30, 250, 34, 314, 0, 0, 0, 1, 1},
        {"probe_glow_large.png", 2, 40.3f, 230.7f, 130.3f, 320.7f, 0, 0, 0, 1, 1},
        {"probe_glow_large.png", 1, 140, 225, 217.25f, 302.25f, 0, 0, 0, 1, 1},
        {"probe_glow_large.png", 2, 230.5f, 222, 332.2f, 319, 0, 0, 0, 1, 1},
        {"probe_glow_large.png", 1, 340.25f, 240.75f, 430.25f, 330.75f, 0, 0, 0, 1, 1},
    };
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    std::vector<uint8_t> whole(size_t(m.horizontalPixels) * m.verticalPixels * 4), cut(whole.size());
    for (const bool shaken : {false, true}) {
        for (std::vector<uint8_t>* surface : {&whole, &cut}) {
            const float grey[3] = {0.2f, 0.1f, 0.3f};
            // A screen shake moves the viewport by whole pixels and stretches it; the same one
            // for both surfaces.
            r.camera.ClearEffects();
            if (shaken) r.camera.AddEffect(kCameraEffectScreenShake, Vector3(1, 1, 0), 1.0f, 6.0f, true, 100);
            r.Clear(grey);
            r.BeginFrame3D(shaken ? 0.7f : 0.0f);
            r.Set2DMode(true, false);
            for (const Quad& q : quads) {
                r.SetBlendMode(q.blend);
                r.BindTexture(r.GetTexture(q.picture, std::strstr(q.picture, "mips") != nullptr, true));
                if (surface == &cut) {
                    r.DrawQuad2D(q.x1, q.y1, q.x2, q.y2, 0xFFE0C0, 0.8f, q.rotation, q.u0, q.v0, q.u1, q.v1);
                    continue;
                }
                float xy[8] = {q.x1, q.y1, q.x2, q.y1, q.x2, q.y2, q.x1, q.y2};
                const float uv[8] = {q.u0, q.v0, q.u1, q.v0, q.u1, q.v1, q.u0, q.v1};
                if (q.rotation != 0) {
                    const double a = double(q.rotation) * 0.017453292;
                    const double c = std::cos(a), s = std::sin(a);
                    const double cx = (q.x1 + q.x2) / 2.0, cy = (q.y1 + q.y2) / 2.0;
                    for (int i = 0; i < 4; ++i) {
                        const double dx = xy[2 * i] - cx, dy = xy[2 * i + 1] - cy;
                        xy[2 * i] = float(cx + dx * c - dy * s);
                        xy[2 * i + 1] = float(cy + dx * s + dy * c);
                    }
                }
                r.DrawTriangles2D(0, xy, indices, uv, 6, 0xFFE0C0, 0.8f);
            }
            glReadPixels(0, 0, m.horizontalPixels, m.verticalPixels, GL_RGBA, GL_UNSIGNED_BYTE,
                         surface->data());
        }
        size_t differ = 0;
        for (size_t i = 0; i < whole.size(); ++i) differ += whole[i] != cut[i];
        std::printf("%s cut quads%s: %zu bytes differ from the whole quads\n", differ ? "FAIL" : "ok  ",
                    shaken ? " in a shaken viewport" : "", differ);
        if (differ) ++g_failures;
    }
    r.camera.ClearEffects();
}

// The landscape pixel (x, y) of the device surface bound as framebuffer 0.
Rgb Pixel(const std::vector<uint8_t>& surface, int x, int y) {
    const uint8_t* p = &surface[size_t(((479 - x) * 320 + (319 - y)) * 4)];
    return {p[0], p[1], p[2]};
}

void Expect(const std::vector<uint8_t>& surface, int x, int y, Rgb want, int tolerance, const char* what) {
    Rgb got = Pixel(surface, x, y);
    auto off = [tolerance](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    bool bad = off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b);
    std::printf("%s %-34s at (%3d, %3d): %3d %3d %3d (want %3d %3d %3d)\n", bad ? "FAIL" : "ok  ", what,
                x, y, got.r, got.g, got.b, want.r, want.g, want.b);
    if (bad) ++g_failures;
}

}  // namespace

int main() {
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE);
    PDL_ScreenMetrics metrics{};
    PDL_GetScreenMetrics(&metrics);
    SDL_SetVideoMode(metrics.horizontalPixels, metrics.verticalPixels, 0, SDL_OPENGL);

    const std::string graphics = GetGraphicsFolder();
    WriteSprite(graphics + "probe_sprite.png");
    WriteFont(graphics);
    WriteGlow(graphics + "probe_glow.png", 64, 22);
    WriteGlow(graphics + "probe_glow_mips.png", 64, 26);
    WriteGlow(graphics + "probe_glow_large.png", 128, 40);

    Renderer renderer;
    renderer.SetScreen(metrics.horizontalPixels, metrics.verticalPixels, true);
    Font font;
    if (!LoadFont(font, "probe", renderer)) {
        std::printf("FAIL the test font did not load\n");
        return 1;
    }
    const float black[3] = {0, 0, 0};
    for (int frame = 1;; ++frame) {
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        renderer.SetViewport(metrics.horizontalPixels, metrics.verticalPixels);
        if (frame == 1) CompareCutQuads(renderer, metrics);
        renderer.Clear(black);
        renderer.BeginFrame3D(0);  // additive blending, as every frame starts

        // Two grey lines on top of each other add up; a third crosses them.
        renderer.DrawLine2D(10, 20.5f, 200, 20.5f, 1, 0x404040, 1.0f);
        renderer.DrawLine2D(10, 20.5f, 200, 20.5f, 1, 0x404040, 1.0f);
        renderer.DrawLine2D(100.5f, 5, 100.5f, 60, 1, 0x404040, 1.0f);

        SpriteDesc sprite;
        sprite.texture = renderer.GetTexture("probe_sprite.png", false, true);
        sprite.x = 200;
        sprite.y = 100;
        renderer.SetAlphaBlend(true);
        renderer.DrawSprite(sprite);

        TextDesc text;
        text.font = &font;
        text.colour = 0xFFFFFF;
        text.text = "AB A";
        text.size = 0.1f;  // 32-pixel lines, so 16-pixel glyphs
        text.x = 40.0f / 480;
        text.y = 200.0f / 320;
        text.verticalAlign = 0;
        DrawText(renderer, text);

        if (frame == 2) {
            std::vector<uint8_t> surface(320 * 480 * 4);
            glReadPixels(0, 0, 320, 480, GL_RGBA, GL_UNSIGNED_BYTE, surface.data());
            Expect(surface, 150, 20, {128, 128, 128}, 1, "two additive lines");
            Expect(surface, 100, 20, {192, 192, 192}, 1, "three lines crossing");
            Expect(surface, 100, 40, {64, 64, 64}, 1, "one line");
            Expect(surface, 150, 22, {0, 0, 0}, 0, "beside the lines");
            Expect(surface, 220, 110, {255, 0, 0}, 0, "sprite's red half");
            Expect(surface, 290, 125, {0, 0, 255}, 0, "sprite's blue half");
            Expect(surface, 200, 100, {0, 255, 0}, 0, "sprite's first pixel");
            Expect(surface, 249, 100, {0, 255, 0}, 0, "sprite's top row");
            Expect(surface, 200, 101, {255, 0, 0}, 0, "sprite's second row");
            Expect(surface, 299, 129, {0, 0, 255}, 0, "sprite's last pixel");
            Expect(surface, 300, 110, {0, 0, 0}, 0, "sprite's padding");
            Expect(surface, 250, 130, {0, 0, 0}, 0, "below the sprite");
            // Text: quads start half a pixel up and left of the pen; 'A' is 16 x 32 from x 40.
            Expect(surface, 47, 215, {255, 255, 255}, 8, "glyph A");
            Expect(surface, 58, 215, {255, 255, 255}, 8, "glyph B's ink");
            Expect(surface, 67, 215, {0, 0, 0}, 8, "glyph B's empty half");
            Expect(surface, 78, 215, {0, 0, 0}, 0, "the space");
            Expect(surface, 95, 215, {255, 255, 255}, 8, "the second A");
            Expect(surface, 47, 250, {0, 0, 0}, 0, "below the text");
            std::printf("%d failed\n", g_failures);
        }
        SDL_GL_SwapBuffers();
        SDL_Event event;
        bool quit = false;
        while (SDL_PollEvent(&event)) quit = quit || event.type == SDL_QUIT;
        if (quit) break;
    }
    SDL_Quit();
    return g_failures == 0 ? 0 : 1;
}
