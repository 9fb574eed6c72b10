// The application's icon: a gold five-pointed star on a red disc with a gold rim.
#include "gfx/AppIcon.h"

#include <cmath>
#include <numbers>

// Paints the icon in layers, each covering part of the last: a gold disc, a smaller red one that
// leaves the gold showing as a rim, then the star. All the radii follow from size, so the
// proportions hold at different sizes.
CImage DrawAppIcon(int size)
{
    CImage icon;
    if (!icon.Create(size, size, 32, CImage::createAlphaChannel) || size == 0)
        return icon;
    ContextPtr cr(cairo_create(icon.Surface()));
    const double c = size / 2.0, r = size / 2.0 - 0.5;
    cairo_arc(cr.get(), c, c, r, 0, 2 * std::numbers::pi);
    cairo_set_source_rgb(cr.get(), 0.97, 0.80, 0.27);
    cairo_fill(cr.get());
    cairo_arc(cr.get(), c, c, r * 0.86, 0, 2 * std::numbers::pi);
    cairo_pattern_t* red = cairo_pattern_create_radial(c, c * 0.7, 0, c, c, r);
    cairo_pattern_add_color_stop_rgb(red, 0, 0.93, 0.16, 0.12);
    cairo_pattern_add_color_stop_rgb(red, 1, 0.62, 0.02, 0.04);
    cairo_set_source(cr.get(), red);
    cairo_fill(cr.get());
    cairo_pattern_destroy(red);
    // Ten corners 36 degrees apart, beginning straight up: even ones are tips at 0.62 r, odd ones
    // the notches between them at 0.26 r.
    for (int i = 0; i < 10; ++i) {
        double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        double rr = (i % 2 ? 0.26 : 0.62) * r;
        // The star's centre sits 4% of the size below the disc's, 2.56 pixels at size 64.
        cairo_line_to(cr.get(), c + rr * std::cos(a), c + 0.04 * size + rr * std::sin(a));
    }
    cairo_close_path(cr.get());
    cairo_set_source_rgb(cr.get(), 1.0, 0.86, 0.30);
    cairo_fill(cr.get());
    cairo_surface_flush(icon.Surface());
    return icon;
}
