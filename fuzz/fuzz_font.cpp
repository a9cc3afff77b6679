// ".fnt" glyph files, as LoadFont reads them: the table of Graphics/<name>.fnt read into a
// font, then text laid out, wrapped and drawn with it onto the recording OpenGL stand-in
// (which reads every vertex and texture coordinate of the batch). The reader takes the first
// 1,548 bytes of the file and ignores the rest, so the bytes after them are the text drawn and
// its layout, as the game's data files give both.
#include "engine/font.h"
#include "engine/renderer.h"
#include "fuzz/fuzz_support.h"
#include "game/game.h"
#include "tests/unit/gl_recorder.h"

#include <cstring>
#include <string>

namespace {

constexpr size_t kTableFileBytes = 12 + Font::kGlyphCount * 16;
const char kSample[] = "Wave 12\nTanks approach from the north. Swipe to swivel the turret!";

float RealAt(const uint8_t* data, size_t size, size_t at, float fallback) {
    if (at + sizeof(float) > size) return fallback;
    float value;
    std::memcpy(&value, data + at, sizeof value);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Renderer& renderer = fuzz::HeadlessGame().renderer;
    fuzz::WriteInput("Graphics/fuzz_font.fnt", data, size);
    Font font;
    LoadFont(font, "fuzz_font", renderer);

    // The tail: alignments, size, spacing and wrapping width, then the text.
    const uint8_t* tail = data + (size > kTableFileBytes ? kTableFileBytes : size);
    const size_t tailSize = size > kTableFileBytes ? size - kTableFileBytes : 0;
    TextDesc d;
    d.font = &font;
    d.horizontalAlign = tailSize > 0 ? tail[0] % 3 : 2;
    d.verticalAlign = tailSize > 1 ? tail[1] % 5 : 3;
    d.size = RealAt(tail, tailSize, 2, 0.05f);
    d.spacing = RealAt(tail, tailSize, 6, 0.0f);
    d.maxWidth = RealAt(tail, tailSize, 10, 200.0f);
    d.x = 0.5f;
    d.y = 0.5f;
    d.text = tailSize > 14 ? std::string(reinterpret_cast<const char*>(tail + 14), tailSize - 14)
                           : std::string(kSample);

    glrec::Reset();
    const float H = float(renderer.GetScreenHeight());
    (void)MeasureLine(d, H);
    TextDesc wrapped = d;
    WrapText(wrapped, H);
    fuzz::Check(wrapped.text.size() == d.text.size(), "wrapping changed the text's length");
    DrawText(renderer, d);
    d.maxWidth = 0;
    d.text = kSample;
    DrawText(renderer, d);
    glrec::SetRecording(false);
    return 0;
}
