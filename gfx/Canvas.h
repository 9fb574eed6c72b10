// A drawing surface: the back buffer and every offscreen target are one of these.
#pragma once

#include "gfx/Types.h"

#include <cairo.h>
#include <utility>
#include <vector>

using SurfacePtr = std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_destroy>>;
using ContextPtr = std::unique_ptr<cairo_t, Deleter<cairo_destroy>>;

class CCanvas {
public:
    CCanvas()
        : CCanvas(0, 0)
    {
    }
    // Opaque, as the back buffer is; or `transparent`, every pixel clear until drawn on.
    CCanvas(int width, int height, bool transparent = false);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    cairo_t* Context() const { return m_cr.get(); }
    cairo_surface_t* Surface() const { return m_surface.get(); }

    // What drawing has touched, in the order drawn: every drawing operation on a canvas records
    // its rectangle here (whoever draws with cairo directly records it with Touch).
    void Touch(const CRect& rect);
    struct TouchMark {
        unsigned generation;
        size_t count;
    };
    TouchMark MarkTouched() const { return { m_generation, m_touched.size() }; }
    // What was touched after the mark; the whole canvas when the record was taken or cut short
    // meanwhile.
    std::vector<CRect> TouchedSince(TouchMark mark) const;
    // The rectangles touched since the last call, for whoever shows the canvas; taking them does
    // not change the picture.
    std::vector<CRect> TakeTouched() const
    {
        ++m_generation;
        return std::exchange(m_touched, {});
    }

    void FillSolidRect(int x, int y, int width, int height, COLORREF colour);
    void FillSolidRect(const CRect& rect, COLORREF colour);
    // `colour` laid over the rectangle at `opacity` (0 to 1).
    void BlendRect(const CRect& rect, COLORREF colour, double opacity);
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
    mutable std::vector<CRect> m_touched;
    mutable unsigned m_generation = 0;
};

inline void SetSourceColour(cairo_t* cr, COLORREF c)
{
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}
