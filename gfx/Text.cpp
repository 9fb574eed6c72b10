// Text through Pango, with fontconfig's faces (on Windows the system's own).
#include "gfx/Text.h"

#include "gfx/ThreadHandles.h"

#include <cmath>
#ifndef _WIN32
#include <fontconfig/fontconfig.h>
#endif

namespace {

// The Song face wherever it is installed, else the Song-style face Debian ships, else any CJK serif;
// a Windows without its Chinese fonts still has YaHei (the Song face is an extra there).
constexpr const char* CaptionFamilies
    = "宋体,SimSun,NSimSun,AR PL UMing CN,Noto Serif CJK SC,Microsoft YaHei,serif";

// One context serves both the font measurements and the layouts of a thread, so a cell height and
// the text set in it come from the same options. It is per thread because Pango's default cairo
// font map is per thread too.
thread_local ThreadHandle<PangoContext, g_object_unref> context;

PangoContext* TextContext()
{
    if (context)
        return context.get();
    // reset also registers the slot, so ReleaseThreadHandles frees the context and the next call
    // here builds a new one.
    context.reset([] {
        PangoContext* ctx = pango_font_map_create_context(pango_cairo_font_map_get_default());
        std::unique_ptr<cairo_font_options_t, Deleter<cairo_font_options_destroy>> options(
            cairo_font_options_create());
        cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
        // Hinting would fit outlines and advances to the pixel grid of one size. EmPerCell's
        // single ratio and the scaling in ScaledSize and RenderMask both need widths and heights
        // that grow in proportion.
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(ctx, options.get());
        pango_context_set_language(ctx, pango_language_from_string("zh-cn"));
        // Unrounded glyph positions, so that a layout scales exactly to any size.
        pango_context_set_round_glyph_positions(ctx, FALSE);
        return ctx;
    }());
    return context.get();
}

// The desktop's default sans-serif face for Latin text, with the caption faces after it for the
// characters it lacks. Asked for English, since for Chinese fontconfig answers with a CJK face,
// whose Latin letters are the typewriter's.
const std::string& UiFamilies()
{
#ifdef _WIN32
    // Windows' own interface faces: Latin, then Chinese.
    static const std::string families
        = std::string("Segoe UI,Microsoft YaHei UI,Microsoft YaHei,") + CaptionFamilies;
#else
    static const std::string families = [] {
        std::string sans = "sans-serif";
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=en"));
        // Both substitutions must come before FcFontMatch, which expects a completed pattern. If
        // any step fails, the generic "sans-serif" stays in the list.
        if (pattern && FcConfigSubstitute(nullptr, pattern, FcMatchPattern)) {
            FcDefaultSubstitute(pattern);
            FcResult result;
            if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
                FcChar8* family = nullptr;
                // The string belongs to the match, so it is copied before the match is destroyed.
                if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
                    sans = reinterpret_cast<const char*>(family);
                FcPatternDestroy(match);
            }
        }
        if (pattern)
            FcPatternDestroy(pattern);
        return sans + "," + CaptionFamilies;
    }();
#endif
    return families;
}

FontDescriptionPtr FaceDescription(const char* families, double pixelSize, bool bold)
{
    FontDescriptionPtr desc(pango_font_description_new());
    pango_font_description_set_family(desc.get(), families);
    pango_font_description_set_weight(desc.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is in pixels times PANGO_SCALE; the plain size setter takes points, which
    // would vary with the context's resolution.
    pango_font_description_set_absolute_size(desc.get(), pixelSize * PANGO_SCALE);
    return desc;
}

// Em size per pixel of cell height, measured on the face fontconfig resolves.
double EmPerCell(const char* families)
{
    // The large probe keeps rounding in the metrics small. If ascent plus descent come to 1250
    // pixels at an em of 1000, the result is 0.8, and a 40-pixel cell gets a 32-pixel em. Metrics
    // of zero give 1.0 instead of a division by zero.
    constexpr double probe = 1000;
    FontDescriptionPtr desc = FaceDescription(families, probe, true);
    std::unique_ptr<PangoFontMetrics, Deleter<pango_font_metrics_unref>> metrics(
        pango_context_get_metrics(TextContext(), desc.get(), nullptr));
    double cell
        = double(pango_font_metrics_get_ascent(metrics.get()) + pango_font_metrics_get_descent(metrics.get()))
        / PANGO_SCALE;
    return cell > 0 ? probe / cell : 1.0;
}

// Strips the access-key prefixes and returns the underlines they ask for.
CString ApplyPrefixes(const CString& text, PangoAttrList* attrs)
{
    // "A&&B &C" becomes "A&B C" with bytes 4 to 5 underlined. The marked character is not copied
    // where its "&" is found: the next turn of the loop does that, so its place is the length of
    // the output so far.
    CString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '&') {
            out += '&';
            ++i;
            continue;
        }
        // A lone "&" at the end has nothing to mark and is dropped.
        if (i + 1 >= text.size())
            break;
        size_t start = out.size();
        unsigned char lead = static_cast<unsigned char>(text[i + 1]);
        // Pango's attribute ranges count bytes, so the UTF-8 lead byte gives the character's
        // length: 'C' takes 1, a lead of 0xE5 takes 3.
        size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        underline->start_index = static_cast<guint>(start);
        underline->end_index = static_cast<guint>(start + length);
        // The list takes ownership of the attribute.
        pango_attr_list_insert(attrs, underline);
    }
    return out;
}

} // namespace

bool CFont::CreateCaptionFont(int cellHeight)
{
    // Measured once for the whole process, on the first call. A height of zero or less returns
    // false and leaves the font as it was.
    static const double emPerCell = EmPerCell(CaptionFamilies);
    if (cellHeight <= 0)
        return false;
    m_cellHeight = cellHeight;
    m_desc = FaceDescription(CaptionFamilies, cellHeight * emPerCell, true);
    return true;
}

bool CFont::CreateUiFont(int cellHeight)
{
    static const double emPerCell = EmPerCell(UiFamilies().c_str());
    if (cellHeight <= 0)
        return false;
    m_cellHeight = cellHeight;
    m_desc = FaceDescription(UiFamilies().c_str(), cellHeight * emPerCell, false);
    return true;
}

CTextLayout::CTextLayout(const CFont& font, const CString& text, TextMarks marks)
{
    // Without a font or text there is no layout and every measure stays 0, which Draw and
    // ScaledSize both check.
    if (font.IsNull() || text.empty())
        return;
    m_layout.reset(pango_layout_new(TextContext()));
    pango_layout_set_font_description(m_layout.get(), font.Description());
    std::unique_ptr<PangoAttrList, Deleter<pango_attr_list_unref>> attrs(pango_attr_list_new());
    const CString shown = marks == TextMarks::AccessKeys ? ApplyPrefixes(text, attrs.get()) : text;
    pango_layout_set_text(m_layout.get(), shown.data(), static_cast<int>(shown.size()));
    pango_layout_set_attributes(m_layout.get(), attrs.get());
    // Every line as high as the font's cell, as a text box measures.
    pango_layout_set_spacing(m_layout.get(), 0);
    // The text can become empty only now, as when it was a single "&". The layout then exists, but
    // its zero width keeps Draw from using it.
    if (shown.empty())
        return;
    PangoRectangle logical;
    pango_layout_get_extents(m_layout.get(), nullptr, &logical);
    m_cellHeight = font.CellHeight();
    m_lines = pango_layout_get_line_count(m_layout.get());
    m_exactWidth = double(logical.width) / PANGO_SCALE;
    m_width = static_cast<int>(std::ceil(m_exactWidth));
    // The height comes from the font's cell, not from Pango's extents, so a line in a taller
    // fallback face does not change the box.
    m_height = m_lines * m_cellHeight;
}

CSize CTextLayout::ScaledSize(int cellHeight) const
{
    if (m_cellHeight <= 0 || cellHeight <= 0)
        return {};
    // The small subtraction keeps floating-point noise just above a whole number from adding a
    // pixel. An exact width of 150.5 at cell 20 gives 225.75 at cell 30, so 226.
    return { static_cast<int>(std::ceil(m_exactWidth * cellHeight / m_cellHeight - 1e-6)),
        m_lines * cellHeight };
}

void CTextLayout::Draw(cairo_t* cr, double x, double y) const
{
    if (!m_layout || m_width <= 0 || m_height <= 0)
        return;
    cairo_save(cr);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, m_layout.get());
    cairo_restore(cr);
}

SurfacePtr CTextLayout::RenderMask(int cellHeight) const
{
    const CSize size = ScaledSize(cellHeight);
    SurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_A8, size.cx, size.cy));
    // A size above zero also means m_cellHeight is above zero, so the division below holds.
    // Otherwise the mask is returned as an empty surface.
    if (size.cx > 0 && size.cy > 0) {
        ContextPtr cr(cairo_create(mask.get()));
        cairo_set_source_rgba(cr.get(), 0, 0, 0, 1);
        const double scale = double(cellHeight) / m_cellHeight;
        cairo_scale(cr.get(), scale, scale);
        Draw(cr.get(), 0, 0);
        cairo_surface_flush(mask.get());
    }
    return mask;
}

void DrawText(
    CCanvas& dc, const CFont& font, const CString& text, int x, int y, COLORREF colour, TextMarks marks)
{
    CTextLayout layout(font, text, marks);
    // The rectangle reaches one pixel past the box: a 40 x 20 box at (10, 5) gives 10, 5, 51, 26.
    dc.Touch({ x, y, x + layout.Width() + 1, y + layout.Height() + 1 });
    SetSourceColour(dc.Context(), colour);
    layout.Draw(dc.Context(), x, y);
}
