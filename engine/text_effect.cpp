/*
 * Fills a text description from the inherited sprite state on every draw, so changes to position,
 * colour or height show at once.
 */
#include "engine/text_effect.h"

#include "engine/renderer.h"

#include <cstring>

void TextEffect::SetText(const char* newText, Font* newFont) {
    font = newFont;
    if (!newText) newText = "";
    // Longer texts are cut rather than overrunning the buffer.
    const size_t length = strnlen(newText, kTextCapacity - 1);
    // memmove, since newText may point into text itself.
    std::memmove(text, newText, length);
    text[length] = '\0';
}

void TextEffect::Draw(Renderer& r) {
    if (finished || !font) return;
    desc_.font = font;
    desc_.colour = colour;
    desc_.alpha = CurrentAlpha();
    desc_.horizontalAlign = alignment;
    desc_.verticalAlign = 2;
    // Pixels become fractions of the landscape size: x 200 on a width of 800 gives 0.25.
    desc_.x = x / float(r.GetScreenWidth());
    desc_.y = y / float(r.GetScreenHeight());
    desc_.size = height;
    desc_.text.assign(text);
    desc_.spacing = 0;
    desc_.maxWidth = 0;
    DrawText(r, desc_);
}
