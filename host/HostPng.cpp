// qorhost's PNG writer: a snapshot's SVG drawn by librsvg into a cairo image
// and written as a PNG, for a person to open where nothing shows SVG. A
// module of its own, loaded on the first ask, as the window's is: linked
// into qorhost, librsvg's libraries would slow every start.

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

void Tell(char* why, int size, const std::string& text) {
    if (why && size > 0) std::snprintf(why, size_t(size), "%s", text.c_str());
}

}  // namespace

// 1 when the PNG is written; else 0, and why in `why`.
extern "C" __attribute__((visibility("default"))) int qorhost_png_from_svg(const char* svgPath,
                                                                           const char* pngPath,
                                                                           char* why, int size) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(svgPath, &error);
    if (!handle) {
        Tell(why, size, std::string(svgPath) + ": " + (error ? error->message : "not read"));
        if (error) g_error_free(error);
        return 0;
    }
    double width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || width < 1 ||
        height < 1) {
        width = 320;  // a picture without a size of its own: the snapshot's least
        height = 200;
    }
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::ceil(width)),
                                                        int(std::ceil(height)));
    cairo_t* cr = cairo_create(image);
    const RsvgRectangle all{0, 0, width, height};
    int written = 0;
    if (!rsvg_handle_render_document(handle, cr, &all, &error)) {
        Tell(why, size, std::string(svgPath) + ": " + (error ? error->message : "not drawn"));
    } else {
        cairo_surface_flush(image);
        const cairo_status_t status = cairo_surface_write_to_png(image, pngPath);
        if (status == CAIRO_STATUS_SUCCESS)
            written = 1;
        else
            Tell(why, size, std::string(pngPath) + ": " + cairo_status_to_string(status));
    }
    if (error) g_error_free(error);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    g_object_unref(handle);
    return written;
}
