#include "engine/texture.h"

#include "platform/gles.h"
#include "shell/paths.h"

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

int NextPowerOfTwo(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

void Texture::LoadFile(const std::string& name) {
    size_t dot = name.rfind('.');
    std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    std::string path;
    SDL_Surface* image = nullptr;
    if (JoinPath(GetGraphicsFolder(), base + extension, path)) image = IMG_Load(path.c_str());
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
    const Uint8 savedAlpha = image->format->alpha;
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
    SDL_FreeSurface(padded);
    SDL_FreeSurface(image);
}
