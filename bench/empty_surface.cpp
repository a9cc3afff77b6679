// The yardsticks of the whole-program figures: the device's surface in the game's window,
// presented at the display's pace through the same stand-in, for the given seconds (or until
// a test script quits it).
//   quorvane_empty_surface [SECONDS]                 cleared and presented, nothing else:
//                                                    what showing a frame costs
//   quorvane_empty_surface [SECONDS] --picture NAME  the picture floor: the finished frame
//                                                    NAME (a landscape picture in the
//                                                    application's Graphics folder) drawn as
//                                                    one full-screen textured quad each frame
#include "engine/renderer.h"
#include "platform/gles.h"

#include <SDL/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    double seconds = 10.0;
    const char* picture = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--picture") == 0 && i + 1 < argc) {
            picture = argv[++i];
        } else {
            seconds = std::atof(argv[i]);
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) != 0) return 1;
    // The game's own video mode: the phone's portrait surface.
    if (!SDL_SetVideoMode(320, 480, 0, SDL_OPENGL)) return 1;
    Renderer* renderer = nullptr;
    Texture* frame = nullptr;
    if (picture) {
        renderer = new Renderer;
        renderer->SetScreen(320, 480, true);
        frame = renderer->GetTexture(picture, false, false);
        if (frame->width != 480 || frame->height != 320) {
            std::fprintf(stderr, "quorvane_empty_surface: %s is not a 480 x 320 picture\n", picture);
            return 1;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    bool quit = false;
    while (!quit && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (renderer) {
            renderer->SetViewport(320, 480);
            renderer->BeginFrame3D(0);
            renderer->Set2DMode(true, true);
            renderer->BindTexture(frame);
            // The picture at one texel a pixel over the whole landscape screen, added onto
            // black: the frame as the game finished it.
            renderer->DrawQuad2D(0, 0, 512, 512, 0xFFFFFF, 1, 0, 0, 0, 1, 1);
        }
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, 0);
        SDL_GL_SwapBuffers();
        SDL_Event event;
        while (SDL_PollEvent(&event)) quit = quit || event.type == SDL_QUIT;
    }
    SDL_Quit();
    return 0;
}
