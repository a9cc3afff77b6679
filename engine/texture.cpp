#include "engine/texture.h"

#include "engine/png_check.h"
#include "files/paths.h"
#include "platform/gles.h"

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <cstdio>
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

}  // namespace

int64_t TexturePixelsInUse() { return g_pixelsInUse; }

Texture::~Texture() { g_pixelsInUse -= pixels; }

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
    const int paddedWidth = NextPowerOfTwo(width), paddedHeight = NextPowerOfTwo(height);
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
        SDL_LockSurface(padded);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, paddedWidth, paddedHeight, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, padded->pixels);
        SDL_UnlockSurface(padded);
    }
    pixels = int64_t(paddedWidth) * int64_t(paddedHeight);
    g_pixelsInUse += pixels;
    SDL_FreeSurface(padded);
    SDL_FreeSurface(image);
}
