// SDL 1.2's surfaces, file streams and error text, and SDL_image's PNG loader, in plain memory.
// emscripten's own SDL keeps surfaces in canvases that it frees once OpenGL is on, and its
// streams are numbers that SDL_RWclose cannot call through; the game pads and uploads every
// picture through these, so they are served here, in the phone's terms: 32-bit pixels with
// their masks, blits that copy or blend as SDL 1.2 does, streams with working operations.
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

extern "C" {
// stb_image defines these in png_decoder.c; they are declared by hand here, so the signatures must
// match that library's.
unsigned char* stbi_load_from_memory(const unsigned char* buffer, int length, int* x, int* y,
                                     int* channels, int desired);
void stbi_image_free(void* pixels);
}

namespace {

// One message for everything in this layer: each SDL_SetError overwrites the last, and
// SDL_GetError hands out this very buffer, so a caller who needs the text later has to copy it.
char g_error[256] = "";

// A surface with its format and the per-surface alpha that SDL 1.2 keeps in the format.
struct WebSurface {
    // Must stay the first member: callers hold only its address, and Owner turns that address back
    // into the WebSurface.
    SDL_Surface surface;
    SDL_PixelFormat format;
    Uint8 alpha;
};

// Valid only for surfaces made by SDL_CreateRGBSurface below; for any other, the alpha would be
// read beyond the object.
WebSurface* Owner(SDL_Surface* s) { return reinterpret_cast<WebSurface*>(s); }

Uint8 ShiftOf(Uint32 mask) {
    Uint8 shift = 0;
    // A zero mask has no set bit to end the loop below. A mask of 0x00FF0000 gives 16.
    if (!mask) return 0;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

Uint8 LossOf(Uint32 mask) {
    int bits = 0;
    // Each pass clears the lowest set bit, so the loop counts them: 0xF800 has five, which makes a
    // loss of 3.
    for (; mask; mask &= mask - 1) ++bits;
    return Uint8(8 - (bits > 8 ? 8 : bits));
}

// One channel of a pixel as 8 bits, and back.
Uint8 Channel(Uint32 pixel, Uint32 mask, Uint8 shift, Uint8 loss) {
    // A format without this channel reads as full, so a pixel with no alpha counts as opaque.
    if (!mask) return 255;
    return Uint8(((pixel & mask) >> shift) << loss);
}

// The reverse of Channel: 200 under the mask 0xFF00 becomes 0xC800. An absent channel adds no
// bits, so the four results can simply be ORed together.
Uint32 Pack(Uint8 value, Uint32 mask, Uint8 shift, Uint8 loss) {
    return mask ? ((Uint32(value) >> loss) << shift) & mask : 0;
}

struct MemoryStream {
    // The bytes belong to whoever opened the stream. Seeking and reading both keep base <= here <=
    // end.
    const Uint8* base;
    const Uint8* here;
    const Uint8* end;
};

long MemorySeek(SDL_RWops* rw, long offset, int whence) {
    MemoryStream& m = *static_cast<MemoryStream*>(rw->hidden.unknown.data1);
    const Uint8* from = whence == RW_SEEK_SET ? m.base : whence == RW_SEEK_CUR ? m.here : m.end;
    const long size = long(m.end - m.base);
    long target = long(from - m.base) + offset;
    // Targets outside the memory are clamped rather than refused: in a stream of 100 bytes, 5 past
    // the end lands on 100, and 10 before the end on 90.
    if (target < 0) target = 0;
    if (target > size) target = size;
    m.here = m.base + target;
    return target;
}

size_t MemoryRead(SDL_RWops* rw, void* out, size_t size, size_t count) {
    MemoryStream& m = *static_cast<MemoryStream*>(rw->hidden.unknown.data1);
    if (size == 0 || count == 0) return 0;
    // Only whole items are handed out, as fread counts them: with 10 bytes left, a request for
    // three items of 4 bytes yields two, and the last 2 bytes stay unread. The zero check above
    // also keeps this division defined.
    const size_t available = size_t(m.end - m.here) / size;
    const size_t n = count < available ? count : available;
    std::memcpy(out, m.here, n * size);
    m.here += n * size;
    return n;
}

size_t NoWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("the stream is read-only");
    return 0;
}

int MemoryClose(SDL_RWops* rw) {
    // Frees the cursor only, never the bytes it walked over. It must go before SDL_FreeRW, since
    // rw holds the only pointer to it.
    delete static_cast<MemoryStream*>(rw->hidden.unknown.data1);
    SDL_FreeRW(rw);
    return 0;
}

// File streams keep their FILE* in the slot where memory streams keep a MemoryStream, so this fits
// only streams whose operations are the File functions below.
std::FILE* FileOf(SDL_RWops* rw) { return static_cast<std::FILE*>(rw->hidden.unknown.data1); }

long FileSeek(SDL_RWops* rw, long offset, int whence) {
    const int origin = whence == RW_SEEK_SET ? SEEK_SET : whence == RW_SEEK_CUR ? SEEK_CUR : SEEK_END;
    if (std::fseek(FileOf(rw), offset, origin) != 0) {
        SDL_SetError("cannot seek in the file");
        return -1;
    }
    return std::ftell(FileOf(rw));
}

size_t FileRead(SDL_RWops* rw, void* out, size_t size, size_t count) {
    return std::fread(out, size, count, FileOf(rw));
}

size_t FileWrite(SDL_RWops* rw, const void* in, size_t size, size_t count) {
    return std::fwrite(in, size, count, FileOf(rw));
}

int FileClose(SDL_RWops* rw) {
    // The stream object is freed even when fclose reports a failure, such as buffered data that
    // could not be written, so the caller must not close it again.
    const int status = std::fclose(FileOf(rw));
    SDL_FreeRW(rw);
    return status == 0 ? 0 : -1;
}

// A stream over a file its opener keeps: the file stays open.
int FileRelease(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// The whole rest of a stream.
std::vector<Uint8> ReadAll(SDL_RWops* rw) {
    std::vector<Uint8> bytes;
    Uint8 chunk[16384];
    for (;;) {
        // An item size of 1 makes the result a byte count, so a short last chunk is kept in full.
        // Reading starts wherever the stream stands and leaves it open at its end.
        const size_t n = rw->read(rw, chunk, 1, sizeof chunk);
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

}  // namespace

extern "C" {

void SDL_SetError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 255 characters and still end in a zero.
    std::vsnprintf(g_error, sizeof g_error, format, args);
    va_end(args);
}

const char* SDL_GetError(void) { return g_error; }

SDL_RWops* SDL_AllocRW(void) {
    // Zeroed memory, so operations the opener does not set are null. It comes from calloc, hence
    // the plain free in SDL_FreeRW.
    SDL_RWops* rw = static_cast<SDL_RWops*>(std::calloc(1, sizeof(SDL_RWops)));
    if (!rw) SDL_SetError("out of memory");
    return rw;
}

void SDL_FreeRW(SDL_RWops* rw) { std::free(rw); }

SDL_RWops* SDL_RWFromConstMem(const void* memory, int size) {
    if (!memory || size < 0) {
        SDL_SetError("no memory to read from");
        return nullptr;
    }
    // Both allocations are made before either is filled in; if the second fails, the first is
    // given back, and deleting a null m does nothing.
    MemoryStream* m = new (std::nothrow) MemoryStream;
    SDL_RWops* rw = m ? SDL_AllocRW() : nullptr;
    if (!rw) {
        delete m;
        return nullptr;
    }
    // The memory is not copied: it has to outlive the stream. A size of 0 is allowed and gives a
    // stream that is at its end from the start.
    m->base = m->here = static_cast<const Uint8*>(memory);
    m->end = m->base + size;
    rw->seek = MemorySeek;
    rw->read = MemoryRead;
    rw->write = NoWrite;
    rw->close = MemoryClose;
    rw->hidden.unknown.data1 = m;
    return rw;
}

SDL_RWops* SDL_RWFromFile(const char* path, const char* mode) {
    if (!path || !mode) {
        SDL_SetError("no file name");
        return nullptr;
    }
    std::FILE* f = std::fopen(path, mode);
    if (!f) {
        SDL_SetError("Couldn't open %s", path);
        return nullptr;
    }
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        // No stream exists to own the file yet, so it has to be closed here or it would leak.
        std::fclose(f);
        return nullptr;
    }
    rw->seek = FileSeek;
    rw->read = FileRead;
    rw->write = FileWrite;
    rw->close = FileClose;
    rw->hidden.unknown.data1 = f;
    return rw;
}

// Declared over void* by emscripten's header (which does not assume stdio), as FILE* by SDL's.
SDL_RWops* SDL_RWFromFP(void* file, SDL_bool autoclose) {
    std::FILE* f = static_cast<std::FILE*>(file);
    if (!f) {
        SDL_SetError("no file");
        return nullptr;
    }
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->seek = FileSeek;
    rw->read = FileRead;
    rw->write = FileWrite;
    // The choice of close operation is the only record of who owns the file: with autoclose the
    // stream closes it, otherwise the caller still must.
    rw->close = autoclose ? FileClose : FileRelease;
    rw->hidden.unknown.data1 = f;
    return rw;
}

// 32-bit surfaces only: the game creates nothing else, and its pictures are loaded as such.
SDL_Surface* SDL_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 rmask,
                                  Uint32 gmask, Uint32 bmask, Uint32 amask) {
    // The limit on each side also keeps the byte count below within 32 bits: 16384 * 16384 * 4 is
    // 1 GiB.
    if (depth != 32 || width < 0 || height < 0 || width > 16384 || height > 16384) {
        SDL_SetError("unsupported surface %dx%d at %d bits", width, height, depth);
        return nullptr;
    }
    WebSurface* w = static_cast<WebSurface*>(std::calloc(1, sizeof(WebSurface)));
    // The extra pixel gives a surface of zero width or height a real allocation, so a null result
    // can only mean that memory ran out.
    void* pixels = std::calloc(size_t(width) * size_t(height) + 1, 4);
    if (!w || !pixels) {
        std::free(w);
        std::free(pixels);
        SDL_SetError("out of memory");
        return nullptr;
    }
    SDL_PixelFormat& f = w->format;
    f.BitsPerPixel = 32;
    f.BytesPerPixel = 4;
    f.Rmask = rmask;
    f.Gmask = gmask;
    f.Bmask = bmask;
    f.Amask = amask;
    f.Rshift = ShiftOf(rmask);
    f.Gshift = ShiftOf(gmask);
    f.Bshift = ShiftOf(bmask);
    f.Ashift = ShiftOf(amask);
    f.Rloss = LossOf(rmask);
    f.Gloss = LossOf(gmask);
    f.Bloss = LossOf(bmask);
    f.Aloss = LossOf(amask);
    f.refcount = 1;
    w->alpha = 255;
    SDL_Surface& s = w->surface;
    // The caller's SDL_SRCALPHA is ignored: a surface starts out blending exactly when it has an
    // alpha mask. SDL_SetAlpha can change that afterwards.
    s.flags = (flags & ~SDL_SRCALPHA) | (amask ? SDL_SRCALPHA : 0);
    // The format lives inside the same allocation as the surface, so it is never freed on its own
    // and must not be used after SDL_FreeSurface.
    s.format = &f;
    s.w = width;
    s.h = height;
    s.pitch = width * 4;
    s.pixels = pixels;
    s.clip_rect.w = width;
    s.clip_rect.h = height;
    s.refcount = 1;
    return &s;
}

void SDL_FreeSurface(SDL_Surface* surface) {
    // Whoever raised refcount to share the surface frees it as well; only the last call releases
    // the pixels and the object.
    if (!surface || --surface->refcount > 0) return;
    std::free(surface->pixels);
    std::free(Owner(surface));
}

int SDL_LockSurface(SDL_Surface* surface) {
    // Pixels are always in plain memory, so locking only keeps a count and cannot fail.
    if (surface) ++surface->locked;
    return 0;
}

void SDL_UnlockSurface(SDL_Surface* surface) {
    if (surface && surface->locked > 0) --surface->locked;
}

int SDL_SetAlpha(SDL_Surface* surface, Uint32 flags, Uint8 alpha) {
    if (!surface) return -1;
    if (flags & SDL_SRCALPHA) {
        surface->flags |= SDL_SRCALPHA;
        Owner(surface)->alpha = alpha;
    } else {
        // Turning blending off leaves the pixels' own alpha untouched; later blits from this
        // surface copy it along with the colours.
        surface->flags &= ~SDL_SRCALPHA;
        Owner(surface)->alpha = 255;
    }
    return 0;
}

// SDL 1.2's rules: with SDL_SRCALPHA on the source, its pixels are blended over the
// destination by their alpha (times the per-surface alpha), keeping the destination's alpha;
// without it, they are copied, alpha included.
int SDL_UpperBlit(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect) {
    if (!src || !dst || !src->pixels || !dst->pixels) {
        SDL_SetError("blit with a missing surface");
        return -1;
    }
    int sx = srcRect ? srcRect->x : 0, sy = srcRect ? srcRect->y : 0;
    int w = srcRect ? srcRect->w : src->w, h = srcRect ? srcRect->h : src->h;
    int dx = dstRect ? dstRect->x : 0, dy = dstRect ? dstRect->y : 0;
    // Clip to both surfaces.
    if (sx < 0) { w += sx; dx -= sx; sx = 0; }
    // Cutting the left or top edge of one rectangle moves the other by the same amount, so pixels
    // stay matched: a width of 10 at dx = -3 becomes a width of 7 from sx = 3 at dx = 0.
    if (sy < 0) { h += sy; dy -= sy; sy = 0; }
    if (dx < 0) { w += dx; sx -= dx; dx = 0; }
    if (dy < 0) { h += dy; sy -= dy; dy = 0; }
    // The right and bottom edges come last, since they depend on the final origins. A rectangle
    // wholly outside ends with a width or height of zero or less.
    if (sx + w > src->w) w = src->w - sx;
    if (sy + h > src->h) h = src->h - sy;
    if (dx + w > dst->w) w = dst->w - dx;
    if (dy + h > dst->h) h = dst->h - dy;
    // The caller gets back the area really drawn, and does so before the early return, so an empty
    // blit reports a zero size.
    if (dstRect) {
        dstRect->x = dx;
        dstRect->y = dy;
        dstRect->w = w > 0 ? w : 0;
        dstRect->h = h > 0 ? h : 0;
    }
    if (w <= 0 || h <= 0) return 0;

    const SDL_PixelFormat& sf = *src->format;
    const SDL_PixelFormat& df = *dst->format;
    const bool blend = (src->flags & SDL_SRCALPHA) != 0;
    const Uint32 surfaceAlpha = Owner(src)->alpha;
    for (int y = 0; y < h; ++y) {
        // The pitch counts bytes, so rows are stepped over as Uint8; sx is added after the cast
        // and counts whole pixels.
        const Uint32* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                           size_t(sy + y) * size_t(src->pitch)) + sx;
        Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) +
                                                size_t(dy + y) * size_t(dst->pitch)) + dx;
        for (int x = 0; x < w; ++x) {
            const Uint32 p = in[x];
            Uint32 r = Channel(p, sf.Rmask, sf.Rshift, sf.Rloss);
            Uint32 g = Channel(p, sf.Gmask, sf.Gshift, sf.Gloss);
            Uint32 b = Channel(p, sf.Bmask, sf.Bshift, sf.Bloss);
            Uint32 a = Channel(p, sf.Amask, sf.Ashift, sf.Aloss);
            if (blend) {
                const Uint32 q = out[x];
                // Pixel alpha 128 under surface alpha 128 gives 128 * 128 / 255 = 64. A source
                // without an alpha mask uses the surface alpha alone. The result never exceeds
                // 255, so 255 - k below cannot wrap.
                const Uint32 k = sf.Amask ? a * surfaceAlpha / 255 : surfaceAlpha;
                // With k = 64, a red of 200 over 100 becomes (200 * 64 + 100 * 191) / 255 = 125.
                r = (r * k + Channel(q, df.Rmask, df.Rshift, df.Rloss) * (255 - k)) / 255;
                g = (g * k + Channel(q, df.Gmask, df.Gshift, df.Gloss) * (255 - k)) / 255;
                b = (b * k + Channel(q, df.Bmask, df.Bshift, df.Bloss) * (255 - k)) / 255;
                a = Channel(q, df.Amask, df.Ashift, df.Aloss);
            }
            // Packing by the destination's masks converts between channel orders, so the two
            // surfaces need not share a layout.
            out[x] = Pack(Uint8(r), df.Rmask, df.Rshift, df.Rloss) |
                     Pack(Uint8(g), df.Gmask, df.Gshift, df.Gloss) |
                     Pack(Uint8(b), df.Bmask, df.Bshift, df.Bloss) |
                     Pack(Uint8(a), df.Amask, df.Ashift, df.Aloss);
        }
    }
    return 0;
}

// A PNG as a 32-bit surface, bytes in memory R, G, B, A; per-surface alpha blending is on
// when the picture has an alpha channel, as SDL_image 1.2 sets it.
SDL_Surface* IMG_LoadPNG_RW(SDL_RWops* src) {
    if (!src) {
        SDL_SetError("no stream to read a picture from");
        return nullptr;
    }
    // The stream is read to its end but not closed; that stays with the caller.
    const std::vector<Uint8> bytes = ReadAll(src);
    if (bytes.empty() || bytes.size() > 0x7fffffff) {
        SDL_SetError("the picture is empty");
        return nullptr;
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for R, G, B, A whatever the file holds, while channels still reports what
    // the file itself had.
    unsigned char* pixels =
        stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) {
        SDL_SetError("the picture cannot be decoded as a PNG");
        return nullptr;
    }
    // On a little-endian machine the first byte in memory is the lowest of the pixel, so these
    // masks put R first and A last.
    SDL_Surface* surface = SDL_CreateRGBSurface(0, width, height, 32, 0x000000FF, 0x0000FF00,
                                                0x00FF0000, 0xFF000000);
    if (surface) {
        // One copy is enough because the surface's pitch is exactly width * 4, with no padding
        // between rows.
        std::memcpy(surface->pixels, pixels, size_t(width) * size_t(height) * 4);
        // The alpha mask made the new surface blend. Only grey with alpha (2) and colour with
        // alpha (4) keep that; other pictures are copied.
        if (channels != 2 && channels != 4) surface->flags &= ~SDL_SRCALPHA;
    }
    // The decoder's buffer is freed whether or not a surface was made; in the second case the null
    // is returned with the error already set.
    stbi_image_free(pixels);
    return surface;
}

}  // extern "C"
