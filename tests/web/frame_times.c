/* The desktop build's frame timings for the web benchmark (bench_web.js), preloaded into the
 * desktop's replay program (LD_PRELOAD) so that the program itself stays as it is. It times
 * each frame's own work as the web layer times the browser's (platform/web/framebuffer.cpp):
 * from the frame loop's bind of framebuffer 0, just before its update, to its unbinding of the
 * renderbuffer, just after its draw; so the update and the draw with their OpenGL calls,
 * without the events, the present and the swap. (Only the frame loop makes these two calls by
 * their OES names; the desktop stand-in passes the bind on to OpenGL with its own surface.)
 * At exit it writes one line per frame, "FRAME MILLISECONDS", to the file
 * QUORVANE_FRAME_TIMES names.
 *   cc -shared -fPIC -O2 -o frame_times.so frame_times.c -ldl */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { kFrames = 1 << 16 };
static float g_work[kFrames]; /* milliseconds, by frame */
static int g_frames;          /* frames drawn so far */
static double g_begun;        /* when the frame's work began, in milliseconds; 0 outside it */

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void glBindFramebufferOES(unsigned target, unsigned framebuffer) {
    static void (*real)(unsigned, unsigned);
    if (!real) real = (void (*)(unsigned, unsigned))dlsym(RTLD_NEXT, "glBindFramebufferOES");
    g_begun = Now();
    real(target, framebuffer);
}

void glBindRenderbufferOES(unsigned target, unsigned renderbuffer) {
    static void (*real)(unsigned, unsigned);
    if (!real) real = (void (*)(unsigned, unsigned))dlsym(RTLD_NEXT, "glBindRenderbufferOES");
    real(target, renderbuffer);
    if (renderbuffer == 0 && g_begun > 0) {
        if (g_frames < kFrames) g_work[g_frames] = (float)(Now() - g_begun);
        ++g_frames;
        g_begun = 0;
    }
}

__attribute__((destructor)) static void WriteTimes(void) {
    const char* path = getenv("QUORVANE_FRAME_TIMES");
    if (!path) return;
    FILE* file = fopen(path, "w");
    if (!file) return;
    for (int i = 0; i < g_frames && i < kFrames; ++i) fprintf(file, "%d %.3f\n", i + 1, g_work[i]);
    fclose(file);
}
