/*
 * Renders an SVG file through librsvg and a Cairo context onto an ARGB32 image surface, then
 * converts that surface pixel by pixel into the Picture it returns. The Cairo and librsvg objects
 * are held by unique_ptrs with the deleters below, so the early returns release them too. The
 * result gets its size and pixels only once rendering has succeeded.
 */
#include "app/desktop/svg_raster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>

namespace hl {

namespace {
struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct HandleFree {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
}  // namespace

Picture RasteriseSvg(const std::filesystem::path& file, int width, int height, std::string& error) {
    Picture out;
    if (width <= 0 || height <= 0) {
        error = "no size to draw at";
        return out;
    }
    GError* failure = nullptr;
    std::unique_ptr<RsvgHandle, HandleFree> handle(rsvg_handle_new_from_file(file.c_str(), &failure));
    if (!handle) {
        error = failure ? failure->message : "cannot be read";
        if (failure) g_error_free(failure);
        return out;
    }
    std::unique_ptr<cairo_surface_t, SurfaceFree> surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(surface.get()));
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &failure)) {
        error = failure ? failure->message : "cannot be drawn";
        if (failure) g_error_free(failure);
        return out;
    }
    cairo_surface_flush(surface.get());
    // Cairo's pixels are premultiplied 32-bit words (A in the top byte); the game's are straight RGBA bytes.
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Rows lie `stride` bytes apart, which may be more than width * 4, so the offset is
        // counted in bytes before the cast to words.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint8_t* px = out.At(x, y);
            px[3] = static_cast<uint8_t>(a);
            for (int c = 0; c < 3; ++c) {
                const uint32_t v = (p >> (16 - 8 * c)) & 0xff;
                // Divides the alpha out again, adding a / 2 to round to nearest: v = 64 at a = 128
                // gives (16320 + 64) / 128 = 128. Zero alpha would divide by zero, so such a pixel
                // gets zero colour.
                px[c] = a ? static_cast<uint8_t>(std::min<uint32_t>(255, (v * 255 + a / 2) / a)) : 0;
            }
        }
    }
    return out;
}

}  // namespace hl
