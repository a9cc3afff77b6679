/*
 * Saves and loads 8-bit RGBA images through libpng. Writing uses the row-by-row interface on a
 * sibling ".part" file, which takes the target's name only once its data has been flushed and the
 * handle closed. Reading uses the simplified interface and fills the caller's image in one call.
 * Both return false on failure and leave a message in error.
 */
#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

}  // namespace

bool WritePng(const std::string& path, const RgbaImage& image, std::string& error) {
    // Written beside the target and renamed over it, so a failed run never leaves half a page.
    const std::string temp = path + ".part";
    File file(std::fopen(temp.c_str(), "wb"));
    if (!file) {
        error = "cannot write " + temp;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        // Reached when either create call failed: destroying accepts a null png, and the write
        // struct is released if only the info struct is missing.
        png_destroy_write_struct(&png, nullptr);
        error = "libpng could not start";
        return false;
    }
    // libpng reports errors by jumping back here, so no object with a destructor may be created
    // between this line and the last libpng call. The path, file and error string predate it and
    // are handled normally by the return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "libpng failed writing " + temp;
        return false;
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, image.At(0, y));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // A full disk may show only when stdio's buffer is pushed out, so this has to come before the
    // rename.
    if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
        error = "cannot write " + temp;
        return false;
    }
    file.reset();
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path;
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, RgbaImage& image, std::string& error) {
    // The simplified reader needs no longjmp, so nothing here can skip a destructor.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = path + ": " + png.message;
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    // The size macro reads png.format, so the format must be set first; a 256 x 256 page takes
    // 262144 bytes.
    image.pixels.assign(PNG_IMAGE_SIZE(png), 0);
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        error = path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}
