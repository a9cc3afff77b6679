// The browser's SDL surfaces, streams and PNG loading (platform/web/surfaces.cpp), as the
// game pads its pictures with them.
#include "platform/png_writer.h"

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Red sits in the lowest byte, so on a little-endian machine a pixel lies in memory as R, G, B, A.
// The PNG test relies on this when it compares the pixels with a plain byte array.
constexpr Uint32 kR = 0x000000FF, kG = 0x0000FF00, kB = 0x00FF0000, kA = 0xFF000000;

SDL_Surface* Rgba(int w, int h) { return SDL_CreateRGBSurface(0, w, h, 32, kR, kG, kB, kA); }

// The pitch counts bytes, so the row is found on a byte pointer before the cast to whole pixels.
// Coordinates are not checked.
Uint32& Pixel(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> FileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(WebSurfaces, APaddedCopyKeepsEveryAlphaValueAndTheRestIsTransparent) {
    SDL_Surface* image = Rgba(3, 2);
    SDL_Surface* padded = Rgba(4, 4);
    ASSERT_TRUE(image && padded);
    EXPECT_TRUE(image->flags & SDL_SRCALPHA) << "a surface with an alpha mask blends, as in SDL 1.2";
    // Alphas at and next to both ends and around the middle. The first colour is white at alpha 0:
    // a blit that blended or multiplied by alpha would lose it.
    const Uint32 colours[] = {0x00FFFFFF, 0x80112233, 0xFF445566, 0x01ABCDEF, 0x7F000000, 0xFE010203};
    for (int i = 0; i < 6; ++i) Pixel(image, i % 3, i / 3) = colours[i];
    // As the game does: blending off, copy, blending back on.
    SDL_SetAlpha(image, 0, 0);
    SDL_Rect source = {0, 0, 3, 2};
    // Only the position of a destination rectangle counts; its zero size must not clip the copy to
    // nothing.
    SDL_Rect destination = {0, 0, 0, 0};
    EXPECT_EQ(SDL_UpperBlit(image, &source, padded, &destination), 0);
    SDL_SetAlpha(image, SDL_SRCALPHA, 255);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Pixel(padded, i % 3, i / 3), colours[i]) << i;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            if (x < 3 && y < 2) continue;
            EXPECT_EQ(Pixel(padded, x, y), 0u) << x << "," << y;
        }
    }
    SDL_FreeSurface(image);
    SDL_FreeSurface(padded);
}

TEST(WebSurfaces, ABlendingBlitMixesByAlphaAndKeepsTheDestinationsAlpha) {
    SDL_Surface* src = Rgba(1, 1);
    SDL_Surface* dst = Rgba(1, 1);
    Pixel(src, 0, 0) = 0x80FF0000;  // blue at half alpha
    Pixel(dst, 0, 0) = 0x400000FF;  // red, alpha 0x40
    SDL_UpperBlit(src, nullptr, dst, nullptr);
    // Source alpha 0x80 is 128 of 255: blue becomes 255 * 128 / 255 = 128 and red keeps 255 * 127
    // / 255 = 127. The tolerance of 1 allows for different ways of rounding.
    const Uint32 p = Pixel(dst, 0, 0);
    EXPECT_EQ(p >> 24, 0x40u);
    EXPECT_NEAR(double(p & 0xFF), 127, 1);
    EXPECT_NEAR(double((p >> 16) & 0xFF), 128, 1);
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

TEST(WebSurfaces, BlitsAreClippedToBothSurfaces) {
    SDL_Surface* src = Rgba(4, 4);
    SDL_Surface* dst = Rgba(3, 3);
    // With blending off the low byte, which numbers each source pixel as y * 4 + x, arrives
    // without rounding.
    SDL_SetAlpha(src, 0, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) Pixel(src, x, y) = 0xFF000000u | Uint32(y * 4 + x);
    SDL_Rect from = {-1, 1, 10, 10};
    SDL_Rect to = {1, -1, 0, 0};
    EXPECT_EQ(SDL_UpperBlit(src, &from, dst, &to), 0);
    // Source x from 0 (the negative part cut) lands at 2; source y 1 at -1 is cut to y 2 at 0.
    EXPECT_EQ(to.x, 2);
    // The blit writes the clipped rectangle back. From x 2 only one column of the three is left,
    // and source rows 2 and 3 give the height of 2.
    EXPECT_EQ(to.y, 0);
    EXPECT_EQ(to.w, 1);
    EXPECT_EQ(to.h, 2);
    // 8 is 2 * 4 + 0, the source pixel at x 0, y 2; 12 is the one below it.
    EXPECT_EQ(Pixel(dst, 2, 0) & 0xFF, 8u);
    EXPECT_EQ(Pixel(dst, 2, 1) & 0xFF, 12u);
    EXPECT_EQ(Pixel(dst, 0, 0), 0u);
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

TEST(WebSurfaces, APngLoadsAsRgbaBytesThroughAStreamAndBadBytesLoadNothing) {
    const int w = 5, h = 3;
    std::vector<uint8_t> rgba(w * h * 4);
    // Steps of 7 modulo 256 give 60 different bytes, so a swapped channel or row shows. Alpha
    // varies too, which would expose colours multiplied by it.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 7 + 3);
    const char* path = "/tmp/quorvane-web-surface.png";
    ASSERT_TRUE(standin::WritePngRgba(path, rgba.data(), w, h));
    const std::vector<uint8_t> bytes = FileBytes(path);
    std::remove(path);

    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    ASSERT_NE(stream, nullptr);
    SDL_Surface* image = IMG_LoadPNG_RW(stream);
    SDL_RWclose(stream);  // a macro calling through the stream: it must be callable
    ASSERT_NE(image, nullptr) << SDL_GetError();
    EXPECT_EQ(image->w, w);
    EXPECT_EQ(image->h, h);
    EXPECT_TRUE(image->flags & SDL_SRCALPHA);
    // One comparison over all rows holds only if the pitch is exactly 5 * 4 = 20 bytes, with no
    // padding between rows.
    EXPECT_EQ(std::memcmp(image->pixels, rgba.data(), rgba.size()), 0);
    SDL_FreeSurface(image);

    // The cuts leave nothing, the 8-byte signature alone, part of the header chunk, half the file,
    // and all but 13 bytes. The closing IEND chunk takes 12, so the last cut also removes a byte
    // of the chunk before it.
    for (size_t cut : {size_t(0), size_t(8), size_t(30), bytes.size() / 2, bytes.size() - 13}) {
        SDL_RWops* part = SDL_RWFromConstMem(bytes.data(), int(cut));
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(IMG_LoadPNG_RW(part), nullptr) << "cut at " << cut;
        // The loader leaves the stream open on failure as on success, so closing it stays with the
        // caller.
        SDL_RWclose(part);
    }
}

TEST(WebSurfaces, StreamsSeekAndReadWithinTheirBytes) {
    const char text[] = "0123456789";
    // Length 10 leaves out the array's terminator, so the end of the stream lies just after the 9.
    SDL_RWops* rw = SDL_RWFromConstMem(text, 10);
    char out[8] = {};
    EXPECT_EQ(rw->seek(rw, 4, RW_SEEK_SET), 4);
    // The result counts whole objects, not bytes: two objects of two bytes move the position from
    // 4 to 8.
    EXPECT_EQ(rw->read(rw, out, 2, 2), 2u);
    EXPECT_EQ(std::string(out, 4), "4567");
    EXPECT_EQ(rw->read(rw, out, 3, 2), 0u) << "two bytes left are no whole object of three";
    EXPECT_EQ(rw->seek(rw, -3, RW_SEEK_END), 7);
    // Seeking past either end stops there: 7 + 100 becomes 10, and 10 - 100 becomes 0.
    EXPECT_EQ(rw->seek(rw, 100, RW_SEEK_CUR), 10);
    EXPECT_EQ(rw->seek(rw, -100, RW_SEEK_CUR), 0);
    EXPECT_EQ(rw->write(rw, "x", 1, 1), 0u);
    SDL_RWclose(rw);
    EXPECT_EQ(SDL_RWFromFile("/no/such/file", "rb"), nullptr);
    EXPECT_NE(std::string(SDL_GetError()).find("/no/such/file"), std::string::npos);
}
