/*
 * Checks the pixel buffer, then has libpng encode it straight into the opened file; the file and
 * libpng's structs are released by hand on each way out.
 */
#include "platform/backend/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tb::backend {

std::string WritePng(const std::string& path, int width, int height,
                     const std::vector<uint8_t>& rgba) {
    // Widened before multiplying: 40000 x 20000 x 4 is 3.2 billion, too big for a 32-bit int.
    // Surplus bytes are ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return "image has no pixels";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return std::strerror(errno);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return "out of memory";
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    // Rows point into `rgba` without copying: at width 3, row 2 starts at byte 24.
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(
            rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4);
    // A libpng error in the calls below jumps back here with a nonzero result. `rows` is built
    // before this point, so the jump skips no destructor.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return "libpng failed while writing";
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Fastest zlib level and one cheap row filter: a screenshot is written while the game
    // waits, and is a little larger for it.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a full disk may show only now.
    if (std::fclose(file) != 0) return std::strerror(errno);
    return {};
}

}  // namespace tb::backend
