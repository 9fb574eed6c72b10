// The About box and the message box: one small face drawn by the program.
#include "app/AboutDlg.h"

#include "gfx/AppIcon.h"
#include "gfx/Text.h"

#include <cmath>

namespace {

constexpr int CaptionHeight = 30;
constexpr int Margin = 20;
constexpr int IconSize = 32;
constexpr int ButtonWidth = 90;
constexpr int ButtonHeight = 30;
constexpr int TextHeight = 20;

const CFont& BoxFont()
{
    static const CFont font = [] {
        CFont f;
        f.CreateUiFont(TextHeight);
        return f;
    }();
    return font;
}

int Top(const CBoxFace& face) { return face.drawCaption ? CaptionHeight : 0; }

} // namespace

CSize BoxSize(const CBoxFace& face)
{
    CTextLayout text(BoxFont(), face.text);
    const int width = std::max(300, Margin + IconSize + 16 + text.Width() + Margin);
    const int height = Top(face) + Margin + std::max(IconSize, text.Height()) + 20 + ButtonHeight + 14;
    return { width, height };
}

CRect BoxButtonRect(const CBoxFace& face)
{
    const CSize size = BoxSize(face);
    const int left = size.cx - Margin - ButtonWidth, top = size.cy - 14 - ButtonHeight;
    return { left, top, left + ButtonWidth, top + ButtonHeight };
}

void DrawBox(CCanvas& dc, const CBoxFace& face, bool buttonPressed)
{
    const CSize size = BoxSize(face);
    dc.FillSolidRect(0, 0, size.cx, size.cy, RGB(110, 110, 110));
    dc.FillSolidRect(1, 1, size.cx - 2, size.cy - 2, RGB(240, 240, 240));
    const int top = Top(face);
    if (face.drawCaption) {
        dc.FillSolidRect(1, 1, size.cx - 2, CaptionHeight - 1, RGB(255, 255, 255));
        DrawText(dc, BoxFont(), face.caption, 10, (CaptionHeight - TextHeight) / 2, RGB(0, 0, 0));
    }
    face.icon.Draw(
        dc, Margin, top + Margin, IconSize, IconSize, 0, 0, face.icon.GetWidth(), face.icon.GetHeight());
    CTextLayout text(BoxFont(), face.text);
    DrawText(dc, BoxFont(), face.text, Margin + IconSize + 16,
        top + Margin + std::max(0, (IconSize - text.Height()) / 2), RGB(0, 0, 0));
    const CRect button = BoxButtonRect(face);
    // The default button: a blue frame around a light face.
    dc.FillSolidRect(button, RGB(0, 120, 215));
    dc.FillSolidRect(button.left + 2, button.top + 2, button.Width() - 4, button.Height() - 4,
        buttonPressed ? RGB(204, 228, 247) : RGB(225, 225, 225));
    CTextLayout label(BoxFont(), "确定");
    DrawText(dc, BoxFont(), "确定", button.left + (button.Width() - label.Width()) / 2,
        button.top + (button.Height() - label.Height()) / 2, RGB(0, 0, 0));
}

CBoxFace CAboutDlg::Face() { return { "关于 Vantor", DrawAppIcon(IconSize), "Vantor，1.0 版", true }; }

CImage DrawErrorIcon(int size)
{
    CImage icon;
    if (!icon.Create(size, size, 32, CImage::createAlphaChannel) || size == 0)
        return icon;
    ContextPtr cr(cairo_create(icon.Surface()));
    const double c = size / 2.0;
    cairo_arc(cr.get(), c, c, c - 1, 0, 2 * M_PI);
    cairo_set_source_rgb(cr.get(), 0.80, 0.10, 0.10);
    cairo_fill(cr.get());
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_set_line_width(cr.get(), size / 10.0);
    cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
    const double d = size * 0.2;
    cairo_move_to(cr.get(), c - d, c - d);
    cairo_line_to(cr.get(), c + d, c + d);
    cairo_move_to(cr.get(), c + d, c - d);
    cairo_line_to(cr.get(), c - d, c + d);
    cairo_stroke(cr.get());
    cairo_surface_flush(icon.Surface());
    return icon;
}
