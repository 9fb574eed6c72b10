// The drawing surface: solid fills, polygons and pixel reads on a cairo image surface.
#include "gfx/Canvas.h"

// Draws on a cairo image surface and notes which rectangle each drawing call may change, so that a
// caller with a TouchMark can ask TouchedSince what to refresh. The fills and Polygon report to
// Touch before they draw. When the list is full, Touch replaces it with one rectangle of the whole
// canvas and moves the generation on, which outdates earlier marks. GetPixel and Data flush cairo
// before the pixels are read. Negative sizes become zero.
CCanvas::CCanvas(int width, int height, bool transparent)
    : m_width(width > 0 ? width : 0)
    , m_height(height > 0 ? height : 0)
    , m_surface(cairo_image_surface_create(
          transparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, m_width, m_height))
    , m_cr(cairo_create(m_surface.get()))
{
    cairo_set_antialias(m_cr.get(), CAIRO_ANTIALIAS_NONE);
}

void CCanvas::Touch(const CRect& rect)
{
    // Right and bottom are exclusive. What lies wholly outside the canvas ends up with no width or
    // height and is not recorded.
    const CRect clipped { std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, m_width),
        std::min(rect.bottom, m_height) };
    if (clipped.Width() <= 0 || clipped.Height() <= 0)
        return;
    // A canvas nobody takes from (a test's, or between two frames shown) keeps one rectangle.
    constexpr size_t MaxTouched = 4096;
    if (m_touched.size() >= MaxTouched) {
        m_touched.assign(1, CRect { 0, 0, m_width, m_height });
        // Earlier marks hold positions in the list just dropped; the new generation keeps them
        // from being used as indexes into this one.
        ++m_generation;
    } else {
        m_touched.push_back(clipped);
    }
}

std::vector<CRect> CCanvas::TouchedSince(TouchMark mark) const
{
    // The mark's count means nothing in another generation, so everything is reported as changed.
    if (mark.generation != m_generation)
        return { CRect { 0, 0, m_width, m_height } };
    // The count is how many rectangles the mark's holder has seen already: with 3 of 5 seen, the
    // last two are returned.
    return std::vector<CRect>(m_touched.begin() + static_cast<std::ptrdiff_t>(mark.count), m_touched.end());
}

void CCanvas::FillSolidRect(int x, int y, int width, int height, COLORREF colour)
{
    if (width <= 0 || height <= 0)
        return;
    Touch({ x, y, x + width, y + height });
    cairo_t* cr = m_cr.get();
    cairo_save(cr);
    // SOURCE replaces the pixels, alpha included, instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    SetSourceColour(cr, colour);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
    cairo_restore(cr);
}

void CCanvas::FillSolidRect(const CRect& rect, COLORREF colour)
{
    FillSolidRect(rect.left, rect.top, rect.Width(), rect.Height(), colour);
}

void CCanvas::BlendRect(const CRect& rect, COLORREF colour, double opacity)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    Touch(rect);
    cairo_t* cr = m_cr.get();
    cairo_save(cr);
    // Blended over what is there: at opacity 0.5, a channel of 200 over an opaque 100 gives about
    // 150.
    cairo_set_source_rgba(
        cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0, opacity);
    cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
    cairo_fill(cr);
    cairo_restore(cr);
}

void CCanvas::Polygon(const CPoint* points, int count, COLORREF fill)
{
    if (count < 2)
        return;
    CRect box { points[0].x, points[0].y, points[0].x, points[0].y };
    for (int i = 1; i < count; ++i)
        box = { std::min(box.left, points[i].x), std::min(box.top, points[i].y),
            std::max(box.right, points[i].x), std::max(box.bottom, points[i].y) };
    // The outline's pixels too: a sharp corner's mitre reaches up to 10 half line widths out.
    Touch({ box.left - 6, box.top - 6, box.right + 7, box.bottom + 7 });
    cairo_t* cr = m_cr.get();
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Where an outline crosses itself, areas enclosed twice stay unfilled, like the middle of a
    // star drawn in five strokes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Pixel centres, so that the one-pixel outline covers whole pixels.
    for (int i = 0; i < count; ++i)
        cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
    cairo_close_path(cr);
    SetSourceColour(cr, fill);
    // Keeps the path, which the black outline below strokes again.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_restore(cr);
}

COLORREF CCanvas::GetPixel(int x, int y) const
{
    // Outside the canvas the answer is 0, the same value as black.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    cairo_surface_flush(m_surface.get());
    // Rows are Stride bytes apart, which cairo chooses and which need not be taken as four times
    // the width.
    const uint8_t* row = Data() + static_cast<size_t>(y) * Stride();
    uint32_t px;
    __builtin_memcpy(&px, row + 4 * x, 4);
    // Cairo keeps a pixel as one 32-bit word with red in bits 16 to 23 and blue lowest; the top
    // byte is dropped. On a transparent canvas the colours come back premultiplied by alpha.
    return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

const uint8_t* CCanvas::Data() const
{
    cairo_surface_flush(m_surface.get());
    return cairo_image_surface_get_data(m_surface.get());
}

int CCanvas::Stride() const { return cairo_image_surface_get_stride(m_surface.get()); }
