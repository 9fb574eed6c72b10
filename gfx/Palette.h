// The default look's colours: the skins the program's tools draw, and the program's own boxes.
#pragma once

#include "gfx/Types.h"

#include <cairo.h>

namespace Palette {
constexpr COLORREF Hall = RGB(150, 12, 20); // the background's red
constexpr COLORREF DeepRed = RGB(112, 6, 14); // a box's face
constexpr COLORREF DarkRed = RGB(66, 0, 6); // a box's title, the card's ground
constexpr COLORREF Gold = RGB(236, 184, 72); // borders and frames
constexpr COLORREF PaleGold = RGB(255, 226, 150); // highlights, the chosen entry
constexpr COLORREF Cream = RGB(255, 244, 220); // text on red
constexpr COLORREF Ink = RGB(74, 14, 6); // text on gold
} // namespace Palette

// A palette colour as cairo's fractions.
inline void SetSourcePalette(cairo_t* cr, COLORREF c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0, alpha);
}
