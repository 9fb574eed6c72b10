// Captions: centred text on its plate, with its shadow and a colour band sweeping through it.
#include "render/Caption.h"

#include "render/Scene.h"

CaptionFont ChooseCaptionFont(int tw, int th, int fontHeight, int maxWidth)
{
    if (fontHeight <= 0)
        return { 0, 3 };
    if (maxWidth > 0 && th > 0 && maxWidth < static_cast<long long>(tw) * fontHeight / th)
        fontHeight = static_cast<int>(static_cast<long long>(th) * maxWidth / tw);
    // Shrunk to nothing, a font asked at height 0 comes at the desktop's small default height;
    // it is never the main caption font.
    if (fontHeight <= 0)
        return { DefaultFontHeight, 0 };
    return { fontHeight, fontHeight / 15 };
}

const CCaptionCache::Entry* CCaptionCache::Get(const CString& text, int cellHeight)
{
    if (cellHeight <= 0)
        return nullptr;
    std::string key = std::to_string(cellHeight) + '\n' + text;
    if (const auto* found = m_entries.Find(key))
        return found->get();
    const CTextLayout& layout = Layout(text);
    auto entry
        = std::make_unique<Entry>(Entry { layout.ScaledSize(cellHeight), layout.RenderMask(cellHeight) });
    cairo_surface_t* mask = entry->mask.get();
    const size_t bytes = mask
        ? size_t(cairo_image_surface_get_stride(mask)) * size_t(cairo_image_surface_get_height(mask))
        : 0;
    return m_entries.Insert(key, std::move(entry), bytes + sizeof(Entry)).get();
}

CSize CCaptionCache::Measure(const CString& text, int cellHeight)
{
    return cellHeight > 0 ? Layout(text).ScaledSize(cellHeight) : CSize {};
}

const CTextLayout& CCaptionCache::Layout(const CString& text)
{
    if (m_layouts.size() >= MaxLayouts)
        m_layouts.clear();
    if (m_font.IsNull())
        m_font.CreateCaptionFont(LayoutHeight);
    auto& layout = m_layouts[text];
    if (!layout)
        layout = std::make_unique<CTextLayout>(m_font, text);
    return *layout;
}

CCanvas& CCaptionCache::Scratch(int width, int height)
{
    if (m_scratch.Width() < width || m_scratch.Height() < height) {
        m_scratch = CCanvas(std::max(width, m_scratch.Width()), std::max(height, m_scratch.Height()));
        m_colours = {};
    }
    return m_scratch;
}

void CScenePainter::DrawCaption(
    CCanvas& dc, int x, int y, const CString& text, int sweep, int maxWidth, int fontHeight)
{
    // Measured in the main font; drawn at the height that fits, which may be that font's own.
    const CSize box = m_captions.Measure(text, m_font.CellHeight());
    if (box.cx <= 0 || box.cy <= 0)
        return;
    const CaptionFont font = ChooseCaptionFont(box.cx, box.cy, fontHeight, maxWidth);
    const CCaptionCache::Entry* caption
        = m_captions.Get(text, font.height > 0 ? font.height : m_font.CellHeight());
    if (!caption)
        return;
    const int tw = caption->box.cx, th = caption->box.cy;
    if (tw <= 0 || th <= 0)
        return;

    m_widestCaption = std::max(m_widestCaption, tw);
    const int left = x - tw / 2, top = y - th / 2, shadow = font.shadow;
    // The plate and the shadow stay as they are from tick to tick; once the band has passed, the
    // glyphs do too. Either is kept on a transparent canvas and copied; only glyphs the band is
    // crossing are coloured anew. Glyphs held back for later are never part of it.
    const bool passed = !m_holdGlyphs && sweep - m_skins.m_imgTextBk.GetWidth() >= tw;
    const auto paintGlyphs = [&] {
        if (m_holdGlyphs)
            m_held.push_back({ { left, top },
                { caption->box, SurfacePtr(cairo_surface_reference(caption->mask.get())) } });
        else
            PaintGlyphs(dc, left, top, *caption, sweep);
    };
    const CRect covered { left - 10 + std::min(shadow + 10, 0), top - 10 + std::min(shadow + 10, 0),
        left + tw + std::max(10, shadow), top + th + std::max(10, shadow) };
    const std::string key = (passed ? "whole " : "plate ")
        + std::to_string(font.height > 0 ? font.height : m_font.CellHeight()) + '\n' + text;
    const CCanvas* kept = m_captions.Kept(key, { covered.Width(), covered.Height() }, [&](CCanvas& sprite) {
        const int l = left - covered.left, t = top - covered.top;
        PaintPlate(sprite, l, t, *caption, shadow);
        if (passed)
            PaintGlyphs(sprite, l, t, *caption, sweep);
    });
    if (!kept) {
        PaintPlate(dc, left, top, *caption, shadow);
        paintGlyphs();
        return;
    }
    dc.Touch(covered);
    cairo_t* cr = dc.Context();
    cairo_save(cr);
    cairo_set_source_surface(cr, kept->Surface(), covered.left, covered.top);
    cairo_rectangle(cr, covered.left, covered.top, covered.Width(), covered.Height());
    cairo_fill(cr);
    cairo_restore(cr);
    if (!passed)
        paintGlyphs();
}

void CScenePainter::PaintPlate(
    CCanvas& dc, int left, int top, const CCaptionCache::Entry& caption, int shadow)
{
    const int tw = caption.box.cx, th = caption.box.cy;
    const CImage& pad = m_skins.m_imgPad;
    pad.Draw(dc, left - 10, top - 10, tw + 20, th + 20, 0, 0, pad.GetWidth(), pad.GetHeight());
    dc.Touch({ left + std::min(shadow, 0), top + std::min(shadow, 0), left + tw + std::max(shadow, 0),
        top + th + std::max(shadow, 0) });
    cairo_t* cr = dc.Context();
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_mask_surface(cr, caption.mask.get(), left + shadow, top + shadow);
    cairo_restore(cr);
}

void CScenePainter::PaintGlyphs(
    CCanvas& dc, int left, int top, const CCaptionCache::Entry& caption, int sweep)
{
    const int tw = caption.box.cx, th = caption.box.cy;
    CCanvas& colours = GlyphColours(sweep, tw, th);
    dc.Touch({ left, top, left + tw, top + th });
    cairo_t* cr = dc.Context();
    cairo_save(cr);
    cairo_rectangle(cr, left, top, tw, th);
    cairo_clip(cr);
    cairo_set_source_surface(cr, colours.Surface(), left, top);
    cairo_mask_surface(cr, caption.mask.get(), left, top);
    cairo_restore(cr);
}

CCanvas& CScenePainter::GlyphColours(int sweep, int width, int height)
{
    // The band at the sweep, its first colour left of it and its last right of it. Captions of one
    // height in one tick share them.
    const CImage& band = m_skins.m_imgTextBk;
    return m_captions.Colours(sweep, width, height, [&](CCanvas& strip, int filled) {
        const int bw = band.GetWidth(), bh = band.GetHeight();
        const int s = sweep - bw;
        if (s > 0)
            strip.FillSolidRect(0, 0, s, height, band.GetPixel(0, 0));
        band.Draw(strip, s, 0, bw, height, 0, 0, bw, bh);
        if (s + bw < filled)
            strip.FillSolidRect(s + bw, 0, filled - bw - s, height, band.GetPixel(std::max(bw - 2, 0), 0));
    });
}

void CScenePainter::KeepHeldGlyphs(const CCanvas& dc, uint64_t base, const std::vector<CRect>& pieces)
{
    std::vector<std::pair<CRect, cairo_surface_t*>> glyphs;
    glyphs.reserve(m_held.size());
    for (const HeldGlyphs& h : m_held)
        glyphs.push_back(
            { { h.at.x, h.at.y, h.at.x + h.glyphs.box.cx, h.at.y + h.glyphs.box.cy }, h.glyphs.mask.get() });
    m_boardGlyphs.Keep(dc, base, pieces, glyphs);
    m_held.clear();
}
