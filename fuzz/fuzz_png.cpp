// PNG files, as the renderer's cache loads a picture: Graphics/<name>.png read whole, its chunk
// framing checked, only a sound file decoded by SDL_image's PNG decoder, padded to power-of-two
// sides and uploaded to the recording OpenGL stand-in (which copies every pixel). Beyond the
// sanitizers: a file the framing check refuses is never decoded, and a loaded picture is
// within the size the loader promises.
#include "engine/png_check.h"
#include "engine/texture.h"
#include "fuzz/fuzz_support.h"
#include "game/game.h"
#include "tests/unit/gl_recorder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::HeadlessGame();
    fuzz::WriteInput("Graphics/fuzz.png", data, size);
    const PngFraming framing = CheckPngFraming(data, size);

    glrec::Reset();
    Texture texture;
    // Both ways the game asks for pictures.
    texture.mipmaps = size % 2 == 0;
    texture.smooth = size % 3 == 0;
    texture.LoadFile("fuzz.png");
    glrec::SetRecording(false);

    if (!framing.sound) fuzz::Check(texture.width == 0 && texture.glName == 0, "a refused file was decoded");
    fuzz::Check(texture.width >= 0 && texture.width <= kMaxTextureSide && texture.height >= 0 &&
                    texture.height <= kMaxTextureSide,
                "a picture larger than the loader allows");
    if (texture.width > 0) {
        fuzz::Check(uint32_t(texture.width) == framing.width &&
                        uint32_t(texture.height) == framing.height,
                    "the decoded size differs from the header's");
    }
    return 0;
}
