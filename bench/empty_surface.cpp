// The yardstick of the whole-program figures: the device's surface in the game's window,
// cleared and presented at the display's pace and nothing else, for the given seconds.
#include "platform/gles.h"

#include <SDL/SDL.h>

#include <chrono>
#include <cstdlib>

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) != 0) return 1;
    // The game's own video mode: the phone's portrait surface.
    if (!SDL_SetVideoMode(320, 480, 0, SDL_OPENGL)) return 1;
    const auto start = std::chrono::steady_clock::now();
    bool quit = false;
    while (!quit && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, 0);
        SDL_GL_SwapBuffers();
        SDL_Event event;
        while (SDL_PollEvent(&event)) quit = quit || event.type == SDL_QUIT;
    }
    SDL_Quit();
    return 0;
}
