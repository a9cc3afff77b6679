// Showing the picture without a graphics card: Mesa's software rasterizer spends as much time
// filling a large window as the game spends drawing its frame, so on X11 the picture is made
// in the processor's memory and put into the window directly. Where the X server shares
// memory with the game (MIT-SHM, a local server) the picture goes over as a shared image and
// only a short request crosses the socket; elsewhere the plain XPutImage sends the pixels.
// With a graphics card the OpenGL present stays cheaper and is used instead.
#pragma once

#include "platform/letterbox.h"

#include <cstddef>
#include <cstdint>

namespace standin {

// True when OpenGL draws in software (Mesa's llvmpipe or softpipe).
bool DrawsInSoftware();

class SoftwarePresent {
public:
    ~SoftwarePresent();

    // True when the window is an X11 window that this path can fill (a 24- or 32-bit window
    // taking 0x00RRGGBB words). Called again whenever the window changes its layout; the old
    // image is let go. QUORVANE_TEST_NO_SHM=1 keeps to the plain path, for comparison.
    bool Start(const Letterbox& box);
    bool Active() const { return active_; }
    bool SharedMemory() const { return shm_; }

    // Where the next picture goes: pictureWidth x pictureHeight words 0x??RRGGBB, rows top
    // first, Stride() words apart. Waits, if need be, until the server has finished reading
    // the last one.
    uint32_t* Pixels();
    size_t Stride() const { return stride_; }
    // Puts the picture into the window and fills the bars black.
    void Show();

private:
    void Release();
    bool StartShared(const void* visual, int depth);
    void WaitForServer();

    bool active_ = false;
    bool shm_ = false;
    bool pending_ = false;     // a shared image the server may still be reading
    Letterbox box_;
    void* display_ = nullptr;  // a connection of our own, apart from SDL's event queue
    unsigned long window_ = 0;
    void* gc_ = nullptr;
    void* image_ = nullptr;
    void* shmInfo_ = nullptr;
    int completionEvent_ = 0;
    size_t stride_ = 0;
    uint32_t* plainPixels_ = nullptr;
};

}  // namespace standin
