// The About box, the message box and the menu: small faces drawn by the program in the palette of
// the default look, their text in the desktop's sans-serif face.
#include "app/AboutDlg.h"

#include "gfx/AppIcon.h"
#include "gfx/Palette.h"
#include "gfx/Text.h"

#include <cmath>
#include <map>
#include <numbers>

namespace {

// Sizes at scale 1.
constexpr int CaptionHeight = 30;
constexpr int Margin = 20;
constexpr int IconSize = 32;
constexpr int ButtonWidth = 90;
constexpr int ButtonHeight = 30;
constexpr int TextHeight = 20;
constexpr int MenuWidth = 200;
constexpr int MenuItemHeight = 28;
constexpr int MenuSeparatorHeight = 9;

// Rounds to the nearest pixel, halves away from zero. Parts scaled apart can differ by a pixel
// from their sum scaled at once: at scale 1.25, 14 and 30 give 18 + 38 = 56, but 44 gives 55.
int Scaled(int size, double scale) { return static_cast<int>(std::lround(size * scale)); }

// BoxSize measures with this font and DrawBox draws with it, so the text fits the width computed
// for it.
const CFont& BoxFont(const CBoxFace& face) { return UiFont(Scaled(TextHeight, face.scale)); }

// Where the area below the caption begins. It is 0 when the desktop draws the caption, which moves
// the icon and text up and makes the box shorter by the same amount.
int Top(const CBoxFace& face) { return face.drawCaption ? Scaled(CaptionHeight, face.scale) : 0; }

// A panel of the palette: a dark rim, a gold border, the face inside.
void Panel(CCanvas& dc, CRect r, COLORREF face, double scale)
{
    // At least one pixel, so that a small scale cannot lose the gold border. The three fills go
    // from the outside in, each leaving a ring of the one before: at scale 1 the face starts 3
    // pixels from the edge.
    const int border = std::max(1, Scaled(2, scale));
    dc.FillSolidRect(r, Palette::Ink);
    r = { r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 };
    dc.FillSolidRect(r, Palette::Gold);
    dc.FillSolidRect(r.left + border, r.top + border, r.Width() - 2 * border, r.Height() - 2 * border, face);
}

} // namespace

// The returned reference stays valid while other heights are added, since a std::map does not move
// its elements. The fonts live until the program ends.
const CFont& UiFont(int cellHeight)
{
    static std::map<int, CFont> fonts;
    CFont& font = fonts[cellHeight];
    // Only a null entry is created, so that repeated calls at one height reuse its font.
    if (font.IsNull())
        font.CreateUiFont(cellHeight);
    return font;
}

// A screen 2160 pixels high gives 2.0 and one 720 high still 1.0. The divisor is a double, as
// whole-number division would turn 1620 / 1080 into 1 instead of 1.5.
double BoxScale(CSize screen) { return std::max(1.0, screen.cy / 1080.0); }

CSize BoxSize(const CBoxFace& face)
{
    const double s = face.scale;
    CTextLayout text(BoxFont(face), face.text);
    // At scale 1 the icon and the margins take 68 + 20 pixels, so a text wider than 212 makes the
    // box wider than its minimum of 300.
    const int width
        = std::max(Scaled(300, s), Scaled(Margin + IconSize + 16, s) + text.Width() + Scaled(Margin, s));
    // At scale 1, with a caption and a text no taller than the icon, this is 30 + 20 + 32 + 20 +
    // 30 + 14 = 146.
    const int height = Top(face) + Scaled(Margin, s) + std::max(Scaled(IconSize, s), text.Height())
        + Scaled(20, s) + Scaled(ButtonHeight, s) + Scaled(14, s);
    return { width, height };
}

// Placed from the bottom right corner of BoxSize, so a longer text moves the button along. In a
// box of 300 x 146 at scale 1 it spans 190 to 280 across and 102 to 132 down.
CRect BoxButtonRect(const CBoxFace& face)
{
    const CSize size = BoxSize(face);
    const double s = face.scale;
    const int left = size.cx - Scaled(Margin + ButtonWidth, s), top = size.cy - Scaled(14 + ButtonHeight, s);
    return { left, top, left + Scaled(ButtonWidth, s), top + Scaled(ButtonHeight, s) };
}

void DrawBox(CCanvas& dc, const CBoxFace& face, bool buttonPressed)
{
    const CSize size = BoxSize(face);
    const double s = face.scale;
    const CFont& font = BoxFont(face);
    Panel(dc, { 0, 0, size.cx, size.cy }, Palette::DeepRed, s);
    const int top = Top(face);
    if (face.drawCaption) {
        // The panel's gold border plus its one-pixel rim, so that the caption strip leaves both
        // visible.
        const int border = std::max(1, Scaled(2, s)) + 1;
        dc.FillSolidRect(border, border, size.cx - 2 * border, top - border, Palette::DarkRed);
        dc.FillSolidRect(border, top - 1, size.cx - 2 * border, 1, Palette::Gold);
        CTextLayout caption(font, face.caption);
        DrawText(dc, font, face.caption, Scaled(12, s), (top - caption.Height()) / 2 + 1, Palette::PaleGold);
    }
    const int icon = Scaled(IconSize, s), margin = Scaled(Margin, s);
    face.icon.Draw(dc, margin, top + margin, icon, icon, 0, 0, face.icon.GetWidth(), face.icon.GetHeight());
    CTextLayout text(font, face.text);
    // A text shorter than the icon is centred beside it; a taller one starts level with the icon's
    // top and grows downwards, where BoxSize has made room.
    DrawText(dc, font, face.text, margin + icon + Scaled(16, s),
        top + margin + std::max(0, (icon - text.Height()) / 2), Palette::Cream);
    // The default button: gold, ringed in pale gold as the one Enter presses.
    const CRect button = BoxButtonRect(face);
    Panel(dc, button, buttonPressed ? Palette::Gold : Palette::PaleGold, s);
    CTextLayout label(font, "确定");
    DrawText(dc, font, "确定", button.left + (button.Width() - label.Width()) / 2,
        button.top + (button.Height() - label.Height()) / 2 + (buttonPressed ? 1 : 0), Palette::Ink);
}

// The icon is rendered at the size DrawBox will give it, so the same scale must go into both the
// icon and the face, or the icon would be stretched.
CBoxFace CAboutDlg::Face(double scale)
{
    return { "关于 Vantor", DrawAppIcon(Scaled(IconSize, scale)), "Vantor，1.0 版", true, scale };
}

CImage DrawErrorIcon(int size)
{
    CImage icon;
    // A failed creation or a size of 0 returns before any cairo call is made on the surface.
    if (!icon.Create(size, size, 32, CImage::createAlphaChannel) || size == 0)
        return icon;
    ContextPtr cr(cairo_create(icon.Surface()));
    const double c = size / 2.0;
    cairo_arc(cr.get(), c, c, c - 1, 0, 2 * std::numbers::pi);
    SetSourcePalette(cr.get(), Palette::Gold);
    cairo_fill(cr.get());
    // A smaller disc over the gold one leaves a gold ring: at size 32 the radii are 15 and 13, so
    // the ring is 2 pixels wide. cairo_fill has cleared the first arc from the path.
    cairo_arc(cr.get(), c, c, c - 1 - size / 16.0, 0, 2 * std::numbers::pi);
    cairo_set_source_rgb(cr.get(), 0.80, 0.10, 0.10);
    cairo_fill(cr.get());
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_set_line_width(cr.get(), size / 10.0);
    cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
    // At size 32 the arms run from 9.6 to 22.4. Both belong to one path, the second cairo_move_to
    // starting a new subpath, so a single stroke draws the whole cross.
    const double d = size * 0.2;
    cairo_move_to(cr.get(), c - d, c - d);
    cairo_line_to(cr.get(), c + d, c + d);
    cairo_move_to(cr.get(), c + d, c - d);
    cairo_line_to(cr.get(), c - d, c + d);
    cairo_stroke(cr.get());
    // Finishes cairo's pending drawing before the image's pixels are used directly.
    cairo_surface_flush(icon.Surface());
    return icon;
}

// The 4 is two unscaled pixels above and two below, matching the 2 that MenuItemRect starts from.
// At scale 1 the menu is 200 x 41 and its item spans 11 to 39.
CSize MenuSize(double scale)
{
    return { Scaled(MenuWidth, scale), Scaled(MenuSeparatorHeight + MenuItemHeight, scale) + 4 };
}

CRect MenuItemRect(double scale)
{
    const int top = 2 + Scaled(MenuSeparatorHeight, scale);
    return { 0, top, Scaled(MenuWidth, scale), top + Scaled(MenuItemHeight, scale) };
}

void DrawMenu(CCanvas& dc, const CString& entry, double scale)
{
    const CSize size = MenuSize(scale);
    Panel(dc, { 0, 0, size.cx, size.cy }, Palette::DarkRed, scale);
    const int inset = Scaled(8, scale);
    // A one-pixel line halfway down the separator's band: at scale 1 it lies at 2 + 4 = 6.
    dc.FillSolidRect(
        inset, 2 + Scaled(MenuSeparatorHeight, scale) / 2, size.cx - 2 * inset, 1, Palette::Gold);
    const CRect item = MenuItemRect(scale);
    const CFont& font = UiFont(Scaled(18, scale));
    // The menu's own entry: its "(&A)" marks the access key.
    CTextLayout text(font, entry, TextMarks::AccessKeys);
    DrawText(dc, font, entry, Scaled(28, scale), item.top + (item.Height() - text.Height()) / 2,
        Palette::Cream, TextMarks::AccessKeys);
}
