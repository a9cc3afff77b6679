// Draws an asymmetric test pattern in landscape pixels through the game's renderer, into the
// stand-in's portrait surface, until the window is closed: the picture the player sees must
// stand upright and unmirrored, each corner where it belongs.
#include "engine/renderer.h"
#include "platform/gles.h"
#include "platform/pdl.h"

#include <SDL/SDL.h>

namespace {

struct Block {
    float x1, y1, x2, y2;
    uint32_t colour;
};

// Landscape 480 x 320: a coloured square in each corner and an "F" whose bars point right
// and down from its top-left corner.
const Block kPattern[] = {
    {0, 0, 40, 40, 0xFF0000},       // top left: red
    {440, 0, 480, 40, 0x00FF00},    // top right: green
    {0, 280, 40, 320, 0x0000FF},    // bottom left: blue
    {440, 280, 480, 320, 0xFFFFFF}, // bottom right: white
    {100, 100, 300, 120, 0xFFFF00}, // the F's top bar
    {100, 100, 120, 240, 0xFFFF00}, // its stem
    {100, 160, 220, 180, 0x00FFFF}, // its middle bar
};

}  // namespace

int main() {
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE);
    PDL_Init(0);
    PDL_ScreenMetrics metrics{};
    PDL_GetScreenMetrics(&metrics);
    SDL_SetVideoMode(metrics.horizontalPixels, metrics.verticalPixels, 0, SDL_OPENGL);
    SDL_WM_SetCaption("Quorvane Lite", "Quorvane Lite");

    Renderer renderer;
    renderer.SetScreen(metrics.horizontalPixels, metrics.verticalPixels, true);
    const float grey[3] = {0.2f, 0.2f, 0.2f};
    bool quit = false;
    while (!quit) {
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        renderer.SetViewport(metrics.horizontalPixels, metrics.verticalPixels);
        renderer.Clear(grey);
        renderer.Set2DMode(true, true);
        renderer.SetBlendMode(kBlendTransparent);
        renderer.BindTexture(nullptr);
        for (const Block& b : kPattern) {
            renderer.DrawQuad2D(b.x1, b.y1, b.x2, b.y2, b.colour, 1.0f, 0, 0, 0, 1, 1);
        }
        SDL_GL_SwapBuffers();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) quit = true;
        }
    }
    SDL_Quit();
    return 0;
}
