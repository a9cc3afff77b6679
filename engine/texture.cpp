#include "engine/texture.h"

#include "engine/png_check.h"
#include "files/paths.h"
#include "platform/gles.h"

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include <sys/stat.h>

namespace {

// Far above any picture of the game; a file beyond it is not worth reading into memory.
constexpr long kMaxImageFileSize = 64L * 1024 * 1024;

// The whole file, or nothing when it is not a regular file of a plausible size.
std::vector<uint8_t> ReadImageFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::FILE* file = OpenRegularFile(path);
    if (!file) return bytes;
    struct stat info;
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        info.st_size <= kMaxImageFileSize) {
        bytes.resize(size_t(info.st_size));
        if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
    }
    std::fclose(file);
    return bytes;
}

int64_t g_pixelsInUse = 0;

// Decodes exactly the bytes whose framing was checked, and only as a PNG: no other decoder
// of SDL_image ever sees the game's files. A picture too large, or too large for what the
// budget has left, is not decoded at all.
SDL_Surface* DecodePng(const std::vector<uint8_t>& bytes) {
    const PngFraming framing = CheckPngFraming(bytes.data(), bytes.size());
    if (!framing.sound || framing.width == 0 || framing.height == 0 ||
        framing.width > uint32_t(kMaxTextureSide) || framing.height > uint32_t(kMaxTextureSide))
        return nullptr;
    const int64_t padded = int64_t(NextPowerOfTwo(int(framing.width))) *
                           int64_t(NextPowerOfTwo(int(framing.height)));
    if (g_pixelsInUse + padded > kMaxTexturePixels) return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!stream) return nullptr;
    SDL_Surface* image = IMG_LoadPNG_RW(stream);
    SDL_RWclose(stream);
    return image;
}

// Widens box to hold the texel (x, y).
void Include(TexelBox& box, int32_t x, int32_t y) {
    if (box.Empty()) {
        box = {x, y, x + 1, y + 1};
        return;
    }
    box.left = std::min(box.left, x);
    box.top = std::min(box.top, y);
    box.right = std::max(box.right, x + 1);
    box.bottom = std::max(box.bottom, y + 1);
}

// A power of two from 2^-8 to 2^8, the scales at which a quad's corners and texture
// coordinates stay exact binary fractions.
bool ExactScale(double pixelsPerTexel) {
    int exponent = 0;
    const double mantissa = std::frexp(std::fabs(pixelsPerTexel), &exponent);
    return mantissa == 0.5 && exponent >= -7 && exponent <= 9;
}

// A multiple of 1/256 well inside the float's precision: the grid the rasterizer snaps to.
bool OnSubpixelGrid(float p) {
    const double scaled = double(p) * 256.0;
    return std::fabs(p) < 16384.0f && scaled == std::floor(scaled);
}

// One side of CutToInk, in texels: the quad runs from p1 to p2 while the coordinate runs from
// c0 to c1 over a texture `size` texels wide, and only texels lo..hi can show.
enum class Side {
    Nothing,  // no texel it draws from can show
    Inexact,  // drawn whole: a part of it would not be drawn as exactly the same pixels (or
              // no cut was asked for)
    Whole,    // drawn whole, as exact as a part would be, and no part is smaller
    Cut,      // cut down to the part that can show
};
struct SideCut {
    float p1, p2, c0, c1;
};
Side TrimSide(SideCut& s, int32_t size, int32_t lo, int32_t hi, bool cut) {
    const double t0 = double(s.c0) * size, t1 = double(s.c1) * size;
    if (!std::isfinite(t0) || !std::isfinite(t1)) return Side::Inexact;
    const double first = std::min(t0, t1), last = std::max(t0, t1);
    // Beyond the texture its edge texels repeat.
    const double reachedFirst = std::clamp(first, 0.0, double(size));
    const double reachedLast = std::clamp(last, 0.0, double(size));
    if (!(reachedLast > lo && reachedFirst < hi)) return Side::Nothing;
    if (!cut) return Side::Inexact;
    // Only from texel edges within the texture, at a power of two pixels a texel, from corners
    // on the rasterizer's subpixel grid: then every pixel centre of the quad falls on the
    // sampler's own grid of 1/256 texel, where the rounding of a part's interpolation (whose
    // corners differ) vanishes, and the part draws exactly the pixels the whole quad draws.
    const double texels = last - first;
    if (!(texels > 0) || first != std::floor(first) || last != std::floor(last) || first < 0 ||
        last > size || !OnSubpixelGrid(s.p1) || !OnSubpixelGrid(s.p2)) {
        return Side::Inexact;
    }
    const double perTexel = (double(s.p2) - double(s.p1)) / (t1 - t0);
    if (!ExactScale(perTexel)) return Side::Inexact;
    const int64_t from = std::max<int64_t>(lo, int64_t(first));
    const int64_t to = std::min<int64_t>(hi, int64_t(last));
    if (from == int64_t(first) && to == int64_t(last)) return Side::Whole;
    const double a = double(from), b = double(to);
    // The ends in the quad's own direction: c0's end first.
    const double e0 = t0 < t1 ? a : b, e1 = t0 < t1 ? b : a;
    const double p1 = double(s.p1) + (e0 - t0) * perTexel, p2 = double(s.p1) + (e1 - t0) * perTexel;
    s = {float(p1), float(p2), float(e0 / size), float(e1 / size)};
    return Side::Cut;
}

// Which channels of a picture carry anything, to upload it in the smallest format that gives
// the same texels under the game's texture environment (modulate), where an alpha texture
// reads as white with its alpha and a luminance one as grey: white everywhere needs the
// alpha alone, grey everywhere one or two bytes, opaque everywhere no alpha.
struct PictureChannels {
    bool white = true;   // every texel's red, green and blue 255 (the padding is black)
    bool grey = true;    // red, green and blue equal in every texel
    bool opaque = true;  // every alpha 255
    void Note(const uint8_t* p) {
        white &= (p[0] & p[1] & p[2]) == 255;
        grey &= p[0] == p[1] && p[1] == p[2];
        opaque &= p[3] == 255;
    }
};

struct Upload {
    GLenum format = GL_RGBA;
    std::vector<uint8_t> pixels;  // rows of width texels, packed without padding
};

Upload PackForUpload(const PictureChannels& c, const SDL_Surface& padded, int32_t width, int32_t height) {
    Upload u;
    // The channels each format keeps, as offsets into an RGBA texel.
    static const int kAlpha[] = {3}, kLuminance[] = {0}, kLuminanceAlpha[] = {0, 3},
                     kRgb[] = {0, 1, 2}, kRgba[] = {0, 1, 2, 3};
    const int* keep = kRgba;
    int count = 4;
    if (c.white) {
        u.format = GL_ALPHA, keep = kAlpha, count = 1;
    } else if (c.grey && c.opaque) {
        u.format = GL_LUMINANCE, keep = kLuminance, count = 1;
    } else if (c.grey) {
        u.format = GL_LUMINANCE_ALPHA, keep = kLuminanceAlpha, count = 2;
    } else if (c.opaque) {
        u.format = GL_RGB, keep = kRgb, count = 3;
    }
    u.pixels.resize(size_t(width) * size_t(height) * size_t(count));
    uint8_t* out = u.pixels.data();
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(padded.pixels) + size_t(y) * padded.pitch;
        for (int32_t x = 0; x < width; ++x) {
            for (int k = 0; k < count; ++k) *out++ = row[size_t(x) * 4 + size_t(keep[k])];
        }
    }
    return u;
}

}  // namespace

int64_t TexturePixelsInUse() { return g_pixelsInUse; }

Texture::~Texture() { g_pixelsInUse -= pixels; }

bool CutToInk(TexturedQuad& q, const TexelBox& ink, int32_t width, int32_t height, int32_t margin,
              bool cut) {
    if (width <= 0 || height <= 0) return true;
    if (ink.Empty()) return false;
    SideCut across{q.x1, q.x2, q.u0, q.u1}, down{q.y1, q.y2, q.v0, q.v1};
    const Side x = TrimSide(across, width, ink.left - margin, ink.right + margin, cut);
    if (x == Side::Nothing) return false;
    const Side y = TrimSide(down, height, ink.top - margin, ink.bottom + margin, cut);
    if (y == Side::Nothing) return false;
    // A side cut while the other is inexact would change how the whole is drawn.
    if (cut && x != Side::Inexact && y != Side::Inexact) {
        q = {across.p1, down.p1, across.p2, down.p2, across.c0, down.c0, across.c1, down.c1};
    }
    return true;
}

int32_t FilterMargin(const Texture& texture, const TexturedQuad& q, int32_t width, int32_t height) {
    if (!texture.mipmaps) return 2;
    constexpr int32_t kWhole = 1 << 20;  // past any texture's side: nothing is trimmed
    const float across = std::fabs(q.x2 - q.x1), down = std::fabs(q.y2 - q.y1);
    const float texelsAcross = std::fabs(q.u1 - q.u0) * float(width);
    const float texelsDown = std::fabs(q.v1 - q.v0) * float(height);
    const float perPixel = std::max(across > 0 ? texelsAcross / across : std::numeric_limits<float>::infinity(),
                                    down > 0 ? texelsDown / down : std::numeric_limits<float>::infinity());
    if (!(perPixel < float(kWhole))) return kWhole;
    // Magnified well below a texel a pixel: the picture's own level only.
    if (perPixel < 0.75f) return 2;
    // Levels up to one past the one the pixel's size picks can be blended in; a texel of
    // level L covers 2^L of the picture's, and filtering reaches one texel of it further.
    const int level = int(std::ceil(std::log2(std::max(perPixel, 1.0f)))) + 1;
    if (level > 18) return kWhole;
    return (2 << level) + 2;
}

// 300 gives 512, 256 stays 256, and 0 or less gives 1; the stop at 2^30 keeps the doubling from
// overflowing.
int NextPowerOfTwo(int n) {
    int p = 1;
    while (p < n && p < (1 << 30)) p *= 2;
    return p;
}

void Texture::LoadFile(const std::string& name) {
    g_pixelsInUse -= pixels;  // a texture loaded again counts once
    pixels = 0;
    size_t dot = name.rfind('.');
    std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    std::string path;
    SDL_Surface* image = nullptr;
    if (JoinPath(GetGraphicsFolder(), base + extension, path)) image = DecodePng(ReadImageFile(path));
    if (!image) {
        width = height = 0;
        glName = 0;
        return;
    }
    width = image->w;
    height = image->h;
    paddedWidth = NextPowerOfTwo(width);
    paddedHeight = NextPowerOfTwo(height);
    SDL_Surface* padded = SDL_CreateRGBSurface(0, paddedWidth, paddedHeight, 32, 0x000000FF,
                                               0x0000FF00, 0x00FF0000, 0xFF000000);
    if (!padded) {
        glName = 0;
        SDL_FreeSurface(image);
        return;
    }
    // The picture's alpha must be copied, not blended over the transparent padding.
    const Uint32 savedFlags = image->flags & (SDL_SRCALPHA | SDL_RLEACCEL);
#ifdef __EMSCRIPTEN__
    // The browser's SDL headers keep no per-surface alpha in the format; its pictures have none.
    const Uint8 savedAlpha = SDL_ALPHA_OPAQUE;
#else
    const Uint8 savedAlpha = image->format->alpha;
#endif
    if (image->flags & SDL_SRCALPHA) SDL_SetAlpha(image, 0, 0);
    SDL_Rect source = {0, 0, Uint16(width), Uint16(height)};
    SDL_Rect destination = {0, 0, 0, 0};
    SDL_UpperBlit(image, &source, padded, &destination);
    if (savedFlags & SDL_SRCALPHA) SDL_SetAlpha(image, savedFlags, savedAlpha);

    // What of the picture can show, for the drawing code that skips the rest, and what the
    // smallest upload format that keeps it must hold.
    SDL_LockSurface(padded);
    PictureChannels channels;
    for (int32_t y = 0; y < paddedHeight; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(padded->pixels) + size_t(y) * padded->pitch;
        int32_t alphaFirst = -1, alphaLast = -1, colourFirst = -1, colourLast = -1;
        for (int32_t x = 0; x < paddedWidth; ++x) {
            const uint8_t* p = row + size_t(x) * 4;
            if (p[3] > 0) {
                if (alphaFirst < 0) alphaFirst = x;
                alphaLast = x;
            }
            if ((p[0] | p[1] | p[2]) != 0) {
                if (colourFirst < 0) colourFirst = x;
                colourLast = x;
            }
            channels.Note(p);
        }
        if (alphaFirst >= 0) {
            Include(alphaInk, alphaFirst, y);
            Include(alphaInk, alphaLast, y);
        }
        if (colourFirst >= 0) {
            Include(colourInk, colourFirst, y);
            Include(colourInk, colourLast, y);
        }
    }
    const Upload upload = PackForUpload(channels, *padded, paddedWidth, paddedHeight);
    SDL_UnlockSurface(padded);

    glGetError();
    GLuint name_ = 0;
    glGenTextures(1, &name_);
    glName = int32_t(name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    if (glGetError() == GL_NO_ERROR) {
        if (mipmaps) {
            glTexParameterf(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, 1);
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        } else {
            const GLfloat filter = smooth ? GL_LINEAR : GL_NEAREST;
            glTexParameterf(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, 0);
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        }
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(upload.format), paddedWidth, paddedHeight, 0,
                     upload.format, GL_UNSIGNED_BYTE, upload.pixels.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        uploadFormat = upload.format;
        inkFound = true;
    }
    pixels = int64_t(paddedWidth) * int64_t(paddedHeight);
    g_pixelsInUse += pixels;
    SDL_FreeSurface(padded);
    SDL_FreeSurface(image);
}
