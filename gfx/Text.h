// Text through Pango: the caption face, measuring as a text box, drawing and glyph masks.
#pragma once

#include "gfx/Canvas.h"

#include <pango/pangocairo.h>

using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, Deleter<pango_font_description_free>>;

// A bold font of the Song-style caption face, sized by its cell height (ascent plus descent).
class CFont {
public:
    bool CreateCaptionFont(int cellHeight);
    // The program's menu and boxes: the desktop's sans-serif face, the caption face for the
    // characters it lacks, at regular weight.
    bool CreateUiFont(int cellHeight);
    bool IsNull() const { return !m_desc; }
    int CellHeight() const { return m_cellHeight; }
    const PangoFontDescription* Description() const { return m_desc.get(); }

private:
    int m_cellHeight = 0;
    FontDescriptionPtr m_desc;
};

// How a text's "&" reads: as itself (names, prizes, messages: data), or, in a menu's own entries, as
// an access key's mark: a single "&" is not shown and underlines the character after it, and "&&"
// shows one "&".
enum class TextMarks { Literal, AccessKeys };

// One text laid out in one font. Line feeds break lines.
class CTextLayout {
public:
    CTextLayout(const CFont& font, const CString& text, TextMarks marks = TextMarks::Literal);

    // The text box: the widest line by the number of lines times the cell height.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Draws the glyphs, antialiased, in the context's current source, the box's top-left at (x, y).
    void Draw(cairo_t* cr, double x, double y) const;
    // The box at another cell height: the layout scaled, since glyphs keep their shape at every size.
    CSize ScaledSize(int cellHeight) const;
    // The glyphs' coverage as an A8 surface of the box's size, at the layout's own cell height or
    // scaled to another.
    SurfacePtr RenderMask() const { return RenderMask(m_cellHeight); }
    SurfacePtr RenderMask(int cellHeight) const;

private:
    std::unique_ptr<PangoLayout, Deleter<g_object_unref>> m_layout;
    int m_cellHeight = 0;
    int m_lines = 0;
    double m_exactWidth = 0; // pixels, unrounded
    int m_width = 0;
    int m_height = 0;
};

// Draws text in one colour with the box's top-left at (x, y).
void DrawText(CCanvas& dc, const CFont& font, const CString& text, int x, int y, COLORREF colour,
    TextMarks marks = TextMarks::Literal);
