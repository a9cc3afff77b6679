// Draws the shipped content through the game's renderer: in the first frames a line of text in
// each of the five fonts, afterwards the seven enemy meshes side by side. The test mode's
// script saves one frame of each; the test checks that each row and cell holds something lit.
#include "engine/font.h"
#include "engine/mesh.h"
#include "engine/renderer.h"
#include "platform/gles.h"
#include "platform/pdl.h"

#include <SDL/SDL.h>

#include <cstdio>

namespace {

const char* const kFonts[] = {"Eurostile", "OCR A Extended", "Sydnie", "OCR A Extended_pixi",
                              "Sydnie_pixi"};
const char* const kMeshes[] = {"tank", "heavytank", "stealthtank", "thermaldroid", "kestrel",
                               "thermaldart", "cormorant"};

}  // namespace

int main() {
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE);
    PDL_ScreenMetrics metrics{};
    PDL_GetScreenMetrics(&metrics);
    SDL_SetVideoMode(metrics.horizontalPixels, metrics.verticalPixels, 0, SDL_OPENGL);

    Renderer renderer;
    renderer.SetScreen(metrics.horizontalPixels, metrics.verticalPixels, true);
    renderer.camera.SetProjectionParams(1.0f, 20000.0f, 60.0f);
    Font fonts[5];
    for (int i = 0; i < 5; ++i) {
        if (!LoadFont(fonts[i], kFonts[i], renderer)) std::printf("cannot load font %s\n", kFonts[i]);
    }
    Mesh meshes[7];
    for (int i = 0; i < 7; ++i) meshes[i].Load(kMeshes[i]);

    const float black[3] = {0, 0, 0};
    for (int frame = 1;; ++frame) {
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        renderer.SetViewport(metrics.horizontalPixels, metrics.verticalPixels);
        renderer.Clear(black);
        renderer.camera.SetLookAt(Vector3(0, 0, -400), Vector3(0, 0, 1), Vector3(0, 1, 0));
        renderer.BeginFrame3D(0);
        if (frame <= 3) {
            for (int i = 0; i < 5; ++i) {
                TextDesc text;
                text.font = &fonts[i];
                text.colour = 0xFFFFFF;
                text.x = 0.03f;
                text.y = 0.06f + 0.19f * float(i);
                text.size = 0.09f;
                text.verticalAlign = 0;
                text.text = std::string(kFonts[i]) + ": Wave 12 - 9,870 pts";
                DrawText(renderer, text);
            }
        } else {
            // A 4 x 2 grid of cells, each mesh scaled to the same size and turned three-quarter on.
            for (int i = 0; i < 7; ++i) {
                const float cellX = -270.0f + 180.0f * float(i % 4), cellY = 80.0f - 170.0f * float(i / 4);
                const float scale = 60.0f / meshes[i].GetRadius();
                Matrix4 turn, model;
                RotationRollPitchYaw(turn, 0, -20, 140);
                for (int k = 0; k < 12; ++k) model.m[k] = turn.m[k] * scale;
                model.m[12] = cellX;
                model.m[13] = cellY;
                model.m[14] = 0;
                renderer.SetModel(model);
                meshes[i].Draw(renderer, 1.0f, 0, 0, 0);
            }
            renderer.SetModel(Matrix4());
        }
        SDL_GL_SwapBuffers();
        SDL_Event event;
        bool quit = false;
        while (SDL_PollEvent(&event)) quit = quit || event.type == SDL_QUIT;
        if (quit) break;
    }
    SDL_Quit();
    return 0;
}
