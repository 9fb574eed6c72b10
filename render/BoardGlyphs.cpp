// The board's glyphs kept with what lies under them, for the ticks in which only the band moves.
#include "render/BoardGlyphs.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// Keeps a finished board so that a tick in which only the band moves need not redraw it. Keep
// copies the canvas and gathers the glyphs' coverage on one mask; after that, Restore puts the
// copy back over last tick's changes, and Paint calls Spread for each caption height, then
// PaintGlyphs once. The box list Keep builds drives all of these, so Keep must come first.
void AddBoxes(cairo_t* cr, const std::vector<CRect>& boxes)
{
    for (const CRect& r : boxes)
        cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
}

} // namespace

void CBoardGlyphs::Keep(const CCanvas& dc, uint64_t look, const std::vector<CRect>& pieces,
    const std::vector<std::pair<CRect, cairo_surface_t*>>& glyphs)
{
    const int W = dc.Width(), H = dc.Height();
    // Holds answers no from here until the new look is set at the end, when copy, mask and boxes
    // agree again.
    m_look = 0;
    const bool fresh = m_below.Width() != W || m_below.Height() != H || m_canvas != &dc;
    if (m_below.Width() != W || m_below.Height() != H) {
        m_below = CCanvas(W, H);
        m_colours = CCanvas(W, H);
        m_mask.reset(cairo_image_surface_create(CAIRO_FORMAT_A8, W, H));
    }
    // Outside the pieces of its board, the canvas shows the background; so does the copy outside
    // the pieces of the last board kept. Copying both brings the whole copy up to date.
    cairo_t* cr = m_below.Context();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, dc.Surface(), 0, 0);
    if (fresh) {
        cairo_paint(cr);
    } else {
        AddBoxes(cr, m_pieces);
        AddBoxes(cr, pieces);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    m_pieces = pieces;

    // Clearing the last boxes is enough on a mask kept from before, since each glyph was filled
    // only within its box.
    cr = cairo_create(m_mask.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    if (fresh) {
        cairo_paint(cr);
    } else {
        AddBoxes(cr, m_boxes);
        cairo_fill(cr);
    }
    // OVER adds up coverage where boxes overlap: two glyphs at one half give three quarters.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    m_boxes.clear();
    for (const auto& [box, mask] : glyphs) {
        // Only boxes wholly off the canvas or empty are dropped; one partly outside keeps its
        // negative edge, and Spread clips it.
        if (box.right <= 0 || box.bottom <= 0 || box.left >= W || box.top >= H || box.Width() <= 0
            || box.Height() <= 0)
            continue;
        m_boxes.push_back(box);
        cairo_set_source_surface(cr, mask, box.left, box.top);
        cairo_rectangle(cr, box.left, box.top, box.Width(), box.Height());
        cairo_fill(cr);
    }
    cairo_destroy(cr);

    // Boxes 200 and 320 wide, both 40 high, give the single entry (40, 320), so one strip serves
    // both.
    std::map<int, int> widest;
    for (const CRect& r : m_boxes)
        widest[r.Height()] = std::max(widest[r.Height()], r.Width());
    m_heights.assign(widest.begin(), widest.end());
    m_look = look;
    m_canvas = &dc;
}

void CBoardGlyphs::Restore(CCanvas& dc, const std::vector<CRect>& pieces) const
{
    cairo_t* cr = dc.Context();
    cairo_save(cr);
    // SOURCE replaces the old glyph pixels instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, m_below.Surface(), 0, 0);
    AddBoxes(cr, m_boxes);
    AddBoxes(cr, pieces);
    cairo_fill(cr);
    cairo_restore(cr);
    for (const CRect& r : m_boxes)
        dc.Touch(r);
    for (const CRect& r : pieces)
        dc.Touch(r);
}

void CBoardGlyphs::Spread(const CCanvas& strip, int height)
{
    const uint8_t* from = strip.Data();
    // Cairo needs a flush before its pixels are written directly, and the mark below afterwards.
    cairo_surface_flush(m_colours.Surface());
    uint8_t* to = cairo_image_surface_get_data(m_colours.Surface());
    const int fromStride = strip.Stride(), toStride = m_colours.Stride();
    for (const CRect& r : m_boxes) {
        if (r.Height() != height)
            continue;
        // A box from -5 to 95 starts at canvas column 0 and strip column 5, so its colours stay
        // aligned.
        const int left = std::max(r.left, 0),
                  right = std::min({ r.right, m_colours.Width(), r.left + strip.Width() });
        const int top = std::max(r.top, 0),
                  bottom = std::min({ r.bottom, m_colours.Height(), r.top + strip.Height() });
        for (int y = top; y < bottom && left < right; ++y)
            std::memcpy(to + size_t(y) * size_t(toStride) + 4 * size_t(left),
                from + size_t(y - r.top) * size_t(fromStride) + 4 * size_t(left - r.left),
                4 * size_t(right - left));
    }
    cairo_surface_mark_dirty(m_colours.Surface());
}

void CBoardGlyphs::PaintGlyphs(CCanvas& dc)
{
    cairo_t* cr = dc.Context();
    cairo_save(cr);
    // Colours outside the boxes may be left from an earlier board; the clip and the mask keep them
    // off the canvas.
    AddBoxes(cr, m_boxes);
    cairo_clip(cr);
    cairo_set_source_surface(cr, m_colours.Surface(), 0, 0);
    cairo_mask_surface(cr, m_mask.get(), 0, 0);
    cairo_restore(cr);
}

size_t CBoardGlyphs::Bytes() const
{
    if (!m_mask)
        return 0;
    const size_t rows = size_t(m_below.Height());
    return rows
        * (size_t(m_below.Stride()) + size_t(m_colours.Stride())
            + size_t(cairo_image_surface_get_stride(m_mask.get())));
}
