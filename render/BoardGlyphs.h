// The board's glyphs kept with what lies under them, for the ticks in which only the band moves.
#pragma once

#include "gfx/Canvas.h"

#include <vector>

// The board's captions are coloured above everything else on it, all at once: their places, their
// glyphs' coverage on one mask the size of the screen, and the board as it lies under them are
// kept. While the board looks the same and only the colour band and what lies over the board move,
// a tick puts back what lies under the glyphs and under the last tick's pieces over the board, and
// colours every glyph again in a few operations, whatever the number of names.
class CBoardGlyphs {
public:
    // Keeps the board `dc` shows now, without its glyphs, for the board of `look`: the background
    // with the board's `pieces`. And the glyph boxes with their coverage (each mask at its box's top
    // left). Where boxes overlap (names shrunk to the small default font can be wider than their
    // slots), the coverage is both glyphs' and the colours are the later caption's.
    void Keep(const CCanvas& dc, uint64_t look, const std::vector<CRect>& pieces,
        const std::vector<std::pair<CRect, cairo_surface_t*>>& glyphs);
    // Whether what is kept is the board of `look` on `dc`.
    bool Holds(const CCanvas& dc, uint64_t look) const
    {
        return look != 0 && look == m_look && &dc == m_canvas;
    }
    void Forget() { m_look = 0; }

    // The kept board back under every glyph and in `pieces`.
    void Restore(CCanvas& dc, const std::vector<CRect>& pieces) const;
    // The glyphs in the colours `colours(width, height)` gives for each height of caption (a strip
    // at least as wide as its widest caption, each caption coloured from its left edge).
    template <class Colours> void Paint(CCanvas& dc, Colours colours)
    {
        for (const auto& [height, width] : m_heights)
            Spread(colours(width, height), height);
        PaintGlyphs(dc);
    }

    size_t Bytes() const;

private:
    // Copies the strip into every box of that height on the colour canvas.
    void Spread(const CCanvas& strip, int height);
    void PaintGlyphs(CCanvas& dc);

    uint64_t m_look = 0;
    const CCanvas* m_canvas = nullptr;
    std::vector<CRect> m_boxes; // in the order the captions were drawn
    std::vector<std::pair<int, int>> m_heights; // each height of box, and its widest box
    CCanvas m_below; // the board without its glyphs
    std::vector<CRect> m_pieces; // where it is not the background
    CCanvas m_colours; // each box's colours at its place
    SurfacePtr m_mask; // every glyph's coverage at its place
};
