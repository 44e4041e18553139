/*
 * Encodes a w x h buffer of 32-bit pixels as an 8-bit RGB PNG with libpng, sending libpng's output
 * through an AtomicFileWriter via a custom write callback. The target file is committed only after
 * encoding finished and the writer still reports no error. Any libpng error longjmps back to the
 * setjmp point, which destroys the libpng structures and abandons the writer.
 */
#include "ui/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace tetsuro::ui {

namespace {

void writeData(png_structp png, png_bytep data, png_size_t len) {
    static_cast<AtomicFileWriter*>(png_get_io_ptr(png))->write(data, len);
}
// libpng's flush requests are ignored; only the writer's commit decides when the new file appears.
void flushData(png_structp) {}

}  // namespace

CommitResult writePng(const std::string& path, std::span<const uint32_t> pixels, int w, int h) {
    if (w <= 0 || h <= 0 || pixels.size() < size_t(w) * size_t(h)) return {false, "empty or short picture"};
    AtomicFileWriter out(path);
    if (!out.ok()) return {false, out.error()};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return {false, "libpng could not start"};
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(size_t(w) * 3);
    // row is built before setjmp, so a longjmp back here never skips over its construction.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        out.abandon();
        return {false, "libpng failed to encode the picture"};
    }
    png_set_write_fn(png, &out, writeData, flushData);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = pixels.data() + size_t(y) * w;
        for (int x = 0; x < w; ++x) {
            // The lowest byte becomes the first channel and bits 16-23 the third; the top byte is
            // dropped, so 0xFF332211 is written as 11 22 33.
            row[size_t(x) * 3] = png_byte(src[x]);
            row[size_t(x) * 3 + 1] = png_byte(src[x] >> 8);
            row[size_t(x) * 3 + 2] = png_byte(src[x] >> 16);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // A failed write inside writeData is not reported to libpng, so the writer's own state is
    // checked before committing.
    if (!out.ok()) return {false, out.error()};
    return out.commit();
}

}  // namespace tetsuro::ui
