// Name cards: the empty slot's picture, a panel over its middle in its own colour, and the name.
#include "render/NameCard.h"

#include "gfx/Text.h"

#include <algorithm>
#include <cstring>
#include <numbers>
#include <optional>

CNameCards::CNameCards(const CImage& placeholder)
    : m_shape(
        placeholder.IsNull() ? CSize { 4, 3 } : CSize { placeholder.GetWidth(), placeholder.GetHeight() })
    , m_placeholder(placeholder.IsNull()
              ? CImage()
              : ScaleImage(placeholder, placeholder.GetWidth(), placeholder.GetHeight()))
{
}

CImage CNameCards::Make(const CString& name, CSize size) const
{
    CImage card;
    if (size.cx <= 0 || size.cy <= 0 || !card.Create(size.cx, size.cy, 24))
        return card;
    COLORREF panel = RGB(120, 16, 20);
    {
        const std::lock_guard lock(m_lock);
        if (!m_placeholder.IsNull()
            && (m_background.GetWidth() != size.cx || m_background.GetHeight() != size.cy))
            m_background = ScaleImage(m_placeholder, size.cx, size.cy);
        if (!m_background.IsNull()) {
            for (int y = 0; y < size.cy; ++y)
                std::memcpy(card.GetPixelAddress(0, y), m_background.GetPixelAddress(0, y),
                    static_cast<size_t>(size.cx) * 4);
            // The panel takes the colour of the picture's inside, left of its middle, where a
            // placeholder's own mark (a question mark, a logo) does not reach.
            panel = m_background.GetPixel(size.cx / 4, size.cy / 2);
        }
    }
    card.MarkDirty();

    const double r = GetRValue(panel) / 255.0, g = GetGValue(panel) / 255.0, b = GetBValue(panel) / 255.0;
    const bool dark = 0.299 * r + 0.587 * g + 0.114 * b < 0.55;
    ContextPtr cr(cairo_create(card.Surface()));
    // A rounded panel over the middle, hiding whatever the empty slot shows there.
    const double x0 = size.cx * 0.1, y0 = size.cy * 0.2, w = size.cx * 0.8, h = size.cy * 0.6;
    const double radius = std::min(w, h) * 0.12;
    cairo_new_sub_path(cr.get());
    cairo_arc(cr.get(), x0 + w - radius, y0 + radius, radius, -std::numbers::pi / 2, 0);
    cairo_arc(cr.get(), x0 + w - radius, y0 + h - radius, radius, 0, std::numbers::pi / 2);
    cairo_arc(cr.get(), x0 + radius, y0 + h - radius, radius, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr.get(), x0 + radius, y0 + radius, radius, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr.get());
    cairo_set_source_rgb(cr.get(), r, g, b);
    cairo_fill(cr.get());

    // The name on one line, what tells it from a namesake smaller under it, each as large as the
    // panel holds and centred.
    CString first = name, second;
    if (const size_t mark = name.find("（"); mark != CString::npos && mark > 0) {
        first = name.substr(0, mark);
        second = name.substr(mark);
    }
    const double room = w * 0.88;
    const auto fitted = [room](const CString& text, int cell) {
        CFont font;
        font.CreateCaptionFont(cell);
        CTextLayout layout(font, text);
        if (layout.Width() <= room)
            return layout;
        font.CreateCaptionFont(std::max(1, static_cast<int>(cell * room / layout.Width())));
        return CTextLayout(font, text);
    };
    const CTextLayout top = fitted(first, std::max(1, static_cast<int>(h * (second.empty() ? 0.42 : 0.36))));
    const std::optional<CTextLayout> under = second.empty()
        ? std::nullopt
        : std::optional(fitted(second, std::max(1, static_cast<int>(h * 0.22))));
    const int height = top.Height() + (under ? under->Height() : 0);
    if (dark)
        cairo_set_source_rgb(cr.get(), 1.0, 0.93, 0.75);
    else
        cairo_set_source_rgb(cr.get(), 0.2, 0.06, 0.06);
    const double y = (size.cy - height) / 2.0;
    top.Draw(cr.get(), (size.cx - top.Width()) / 2.0, y);
    if (under)
        under->Draw(cr.get(), (size.cx - under->Width()) / 2.0, y + top.Height());
    cairo_surface_flush(card.Surface());
    card.MarkDirty();
    return card;
}
