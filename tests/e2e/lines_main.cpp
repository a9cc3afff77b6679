// Draws lines of the phone's widths through the game's renderer, until the window is closed,
// for measuring how sharp they come out at a window size (landscape pixels, white on black):
//   a line 1 pixel wide across at y = 40.5 and one 2 pixels wide at y = 80, from x = 40 to 440;
//   a line 1 pixel wide from (40, 120.5) to (440, 160.5), a slope of one in ten;
//   a 2 x 2 checker texture asked for with nearest filtering, over (300, 200) to (380, 280).
#include "engine/renderer.h"
#include "platform/gles.h"
#include "platform/pdl.h"

#include <SDL/SDL.h>

#include <cstdint>

int main() {
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE);
    PDL_Init(0);
    PDL_ScreenMetrics metrics{};
    PDL_GetScreenMetrics(&metrics);
    SDL_SetVideoMode(metrics.horizontalPixels, metrics.verticalPixels, 0, SDL_OPENGL);
    SDL_WM_SetCaption("Quorvane Lite", "Quorvane Lite");

    // Made as the game makes its sharp labels' textures: nearest filtering asked for.
    const uint8_t checker[16] = {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, checker);

    Renderer renderer;
    renderer.SetScreen(metrics.horizontalPixels, metrics.verticalPixels, true);
    const float black[3] = {0, 0, 0};
    bool quit = false;
    while (!quit) {
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        renderer.SetViewport(metrics.horizontalPixels, metrics.verticalPixels);
        renderer.Clear(black);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.Set2DMode(true, true);
        renderer.SetBlendMode(kBlendAdditive);
        renderer.BindTexture(nullptr);
        renderer.DrawLine2D(40, 40.5f, 440, 40.5f, 1, 0xFFFFFF, 1);
        renderer.DrawLine2D(40, 80, 440, 80, 2, 0xFFFFFF, 1);
        renderer.DrawLine2D(40, 120.5f, 440, 160.5f, 1, 0xFFFFFF, 1);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        renderer.DrawQuad2D(300, 200, 380, 280, 0xFFFFFF, 1, 0, 0, 0, 1, 1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        SDL_GL_SwapBuffers();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) quit = true;
        }
    }
    SDL_Quit();
    return 0;
}
