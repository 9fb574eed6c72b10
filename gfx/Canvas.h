// A drawing surface: the back buffer and every offscreen target are one of these.
#pragma once

#include "gfx/Types.h"

#include <cairo.h>

using SurfacePtr = std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_destroy>>;
using ContextPtr = std::unique_ptr<cairo_t, Deleter<cairo_destroy>>;

class CCanvas {
public:
    CCanvas()
        : CCanvas(0, 0)
    {
    }
    CCanvas(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    cairo_t* Context() const { return m_cr.get(); }
    cairo_surface_t* Surface() const { return m_surface.get(); }

    void FillSolidRect(int x, int y, int width, int height, COLORREF colour);
    void FillSolidRect(const CRect& rect, COLORREF colour);
    // Filled with `fill`, outlined by a one-pixel black pen, without antialiasing.
    void Polygon(const CPoint* points, int count, COLORREF fill);
    COLORREF GetPixel(int x, int y) const;
    // Rows of 0x00RRGGBB words, `Stride()` bytes apart.
    const uint8_t* Data() const;
    int Stride() const;

private:
    int m_width;
    int m_height;
    SurfacePtr m_surface;
    ContextPtr m_cr;
};

inline void SetSourceColour(cairo_t* cr, COLORREF c)
{
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}
