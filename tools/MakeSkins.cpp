// Draws the default skin set, festive red and gold: vantor_make_skins <folder>.
#include "gfx/Text.h"
#include "tools/ImageFiles.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <random>

namespace {

using Pattern = std::unique_ptr<cairo_pattern_t, Deleter<cairo_pattern_destroy>>;

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

void GoldGradient(cairo_t* cr, double y0, double y1, double light)
{
    Pattern gold(cairo_pattern_create_linear(0, y0, 0, y1));
    cairo_pattern_add_color_stop_rgb(gold.get(), 0.0, 1.0 * light, 0.93 * light, 0.62 * light);
    cairo_pattern_add_color_stop_rgb(gold.get(), 0.45, 0.96 * light, 0.76 * light, 0.26 * light);
    cairo_pattern_add_color_stop_rgb(gold.get(), 1.0, 0.72 * light, 0.49 * light, 0.10 * light);
    cairo_set_source(cr, gold.get());
}

void Star(cairo_t* cr, double cx, double cy, double r)
{
    for (int i = 0; i < 10; ++i) {
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5, rr = i % 2 ? r * 0.42 : r;
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
}

// A small lantern of width w hanging at (x, y) by its top cap.
void Lantern(cairo_t* cr, double x, double y, double w)
{
    const double rx = w / 2, ry = w * 0.62, cy = y + w * 0.16 + ry;
    Pattern body(cairo_pattern_create_radial(x - rx * 0.3, cy - ry * 0.35, 0, x, cy, rx * 1.4));
    cairo_pattern_add_color_stop_rgb(body.get(), 0, 1.0, 0.50, 0.28);
    cairo_pattern_add_color_stop_rgb(body.get(), 1, 0.72, 0.02, 0.02);
    cairo_save(cr);
    cairo_translate(cr, x, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
    cairo_set_source(cr, body.get());
    cairo_fill(cr);
    // Ribs, and gold caps top and bottom.
    cairo_set_source_rgba(cr, 1.0, 0.80, 0.35, 0.55);
    cairo_set_line_width(cr, 1.2);
    for (const double k : { -0.5, 0.0, 0.5 }) {
        cairo_save(cr);
        cairo_translate(cr, x, cy);
        cairo_scale(cr, rx * std::abs(k) + 0.5, ry);
        cairo_arc(cr, 0, 0, 1, -std::numbers::pi / 2, std::numbers::pi / 2);
        cairo_restore(cr);
        if (k < 0) {
            cairo_save(cr);
            cairo_translate(cr, x, cy);
            cairo_scale(cr, -1, 1);
            cairo_translate(cr, -x, -cy);
            cairo_stroke(cr);
            cairo_restore(cr);
        } else {
            cairo_stroke(cr);
        }
    }
    GoldGradient(cr, y, cy + ry + w * 0.16, 1.0);
    cairo_rectangle(cr, x - rx * 0.55, y, rx * 1.1, w * 0.18);
    cairo_rectangle(cr, x - rx * 0.55, cy + ry - w * 0.04, rx * 1.1, w * 0.18);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.98, 0.80, 0.30);
    cairo_set_line_width(cr, 1.5);
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, x + k * rx * 0.18, cy + ry + w * 0.14);
        cairo_line_to(cr, x + k * rx * 0.18, cy + ry + w * 0.7);
    }
    cairo_stroke(cr);
}

// An auspicious cloud: three curls on a common base, opening to the right (or the left).
void Cloud(cairo_t* cr, double x, double y, double size, bool right)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    if (!right)
        cairo_scale(cr, -1, 1);
    cairo_scale(cr, size, size);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The base line, and the curls as spirals.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 2.2, 0);
    for (const auto& [cx, r] : { std::pair { 0.45, 0.42 }, { 1.15, 0.55 }, { 1.85, 0.38 } }) {
        cairo_new_sub_path(cr);
        for (int i = 0; i <= 60; ++i) {
            const double t = i / 60.0, a = std::numbers::pi + t * 2.6 * std::numbers::pi,
                         rr = r * (1 - 0.75 * t);
            cairo_line_to(cr, cx + rr * std::cos(a), -r + rr * std::sin(a) * 0.9);
        }
    }
    cairo_restore(cr);
    cairo_set_line_width(cr, size * 0.11);
    GoldGradient(cr, y - size, y, 1.0);
    cairo_stroke(cr);
}

// A red hall with gold bands top and bottom. The background is stretched over any screen, and the
// captions' places scale with it only in part (some keep fixed distances from the edges), so its
// ornaments keep to what no caption, at 16:9, 16:10 or 4:3 from 1024 x 768 to 3840 x 2160, can
// reach: the bands (the top and bottom 1.8 %), the right edge (its last 2.2 %: the board's slots
// end 100 pixels short of it, the captions at 95 %), and the bottom corners (their outer 9 %, below
// the board's last row, which ends 150 pixels above the bottom). The rest is a glow with a faint
// cloud pattern, so that the translucent caption plates lie on plain red wherever they are.
void DrawBackground(cairo_t* cr, int width, int height)
{
    // Designed on 2560 x 1440 and drawn at the size asked.
    constexpr int w = 2560, h = 1440;
    cairo_scale(cr, double(width) / w, double(height) / h);
    Pattern glow(cairo_pattern_create_radial(w * 0.6, h * 0.45, 0, w * 0.6, h * 0.45, w * 0.75));
    cairo_pattern_add_color_stop_rgb(glow.get(), 0, 0.86, 0.12, 0.10);
    cairo_pattern_add_color_stop_rgb(glow.get(), 0.55, 0.62, 0.03, 0.05);
    cairo_pattern_add_color_stop_rgb(glow.get(), 1, 0.30, 0.0, 0.02);
    cairo_set_source(cr, glow.get());
    cairo_paint(cr);

    // Auspicious clouds: rows of faint overlapping arcs, a texture more than a picture.
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 1.0, 0.80, 0.35, 0.06);
    for (int row = 0; row < h / 60 + 2; ++row)
        for (int col = 0; col < w / 90 + 2; ++col) {
            const double cx = col * 90 + (row % 2) * 45, cy = row * 60;
            for (int k = 1; k <= 3; ++k) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx, cy, 12.0 * k, std::numbers::pi, 2 * std::numbers::pi);
            }
        }
    cairo_stroke(cr);
    std::mt19937 random(2026);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 220; ++i) {
        const double x = unit(random) * w, y = unit(random) * h, r = 1.0 + unit(random) * 2.5;
        cairo_set_source_rgba(cr, 1.0, 0.85, 0.40, 0.08 + 0.22 * unit(random));
        Star(cr, x, y, r);
        cairo_fill(cr);
    }

    // Gold bands top and bottom, each with a fine line inside it. The bottom one leaves the middle
    // to the hints, whose plates reach down to a few pixels above the edge, and ends in two knots.
    const double band = std::round(h * 0.011), line = std::round(h * 0.016);
    const double gapLeft = w * 0.235, gapRight = w * 0.765;
    GoldGradient(cr, 0, band, 1.0);
    cairo_rectangle(cr, 0, 0, w, band);
    cairo_fill(cr);
    GoldGradient(cr, h - band, h, 1.0);
    cairo_rectangle(cr, 0, h - band, gapLeft, band);
    cairo_rectangle(cr, gapRight, h - band, w - gapRight, band);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.98, 0.82, 0.40, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 0, line);
    cairo_line_to(cr, w, line);
    cairo_move_to(cr, 0, h - line);
    cairo_line_to(cr, gapLeft, h - line);
    cairo_move_to(cr, gapRight, h - line);
    cairo_line_to(cr, w, h - line);
    cairo_stroke(cr);
    for (const double x : { gapLeft, gapRight }) {
        cairo_save(cr);
        cairo_translate(cr, x, h - band / 2 - 3);
        cairo_rotate(cr, std::numbers::pi / 4);
        GoldGradient(cr, -band, band, 1.0);
        cairo_rectangle(cr, -band * 0.7, -band * 0.7, band * 1.4, band * 1.4);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.55, 0.30, 0.02);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_restore(cr);
    }

    // Down the right edge: a gold cord with three small lanterns.
    const double edge = w * 0.989, lantern = w * 0.017;
    cairo_set_source_rgb(cr, 0.95, 0.75, 0.30);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, edge, band);
    cairo_line_to(cr, edge, h * 0.78);
    cairo_stroke(cr);
    for (const double v : { 0.06, 0.32, 0.58 })
        Lantern(cr, edge, h * v, lantern);

    // Clouds in the bottom corners, below the board and beside the hints.
    const double cloud = h * 0.022, base = h - line - 6;
    Cloud(cr, w * 0.012, base, cloud, true);
    Cloud(cr, w * 0.012 + 2.6 * cloud, base - cloud * 0.2, cloud * 0.8, true);
    Cloud(cr, w * 0.988, base, cloud, false);
    Cloud(cr, w * 0.988 - 2.6 * cloud, base - cloud * 0.2, cloud * 0.8, false);
}

// The button sheet: start faces in the top row, stop faces below; normal, hover, pressed.
void DrawButtons(cairo_t* cr, int cellW, int cellH)
{
    CFont font;
    font.CreateCaptionFont(cellH * 45 / 100);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            const double x = col * cellW, y = row * cellH;
            const double inset = col == 2 ? 8 : 5, light = col == 1 ? 1.12 : col == 2 ? 0.85 : 1.0;
            cairo_save(cr);
            // Soft shadow.
            RoundedRect(cr, x + inset + 3, y + inset + 5, cellW - 2 * inset, cellH - 2 * inset, cellH * 0.3);
            cairo_set_source_rgba(cr, 0, 0, 0, col == 2 ? 0.15 : 0.35);
            cairo_fill(cr);
            RoundedRect(cr, x + inset, y + inset, cellW - 2 * inset, cellH - 2 * inset, cellH * 0.3);
            GoldGradient(cr, y + inset, y + cellH - inset, std::min(light, 1.0));
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0.55, 0.30, 0.02);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            RoundedRect(cr, x + inset + 7, y + inset + 7, cellW - 2 * inset - 14, cellH - 2 * inset - 14,
                cellH * 0.22);
            Pattern face(cairo_pattern_create_linear(0, y, 0, y + cellH));
            const double r = row == 0 ? 0.85 : 0.70, g = row == 0 ? 0.10 : 0.05;
            cairo_pattern_add_color_stop_rgb(
                face.get(), 0, std::min(1.0, r * light + 0.1), g * light + 0.1, 0.08);
            cairo_pattern_add_color_stop_rgb(face.get(), 1, r * light * 0.7, g * light * 0.5, 0.02);
            cairo_set_source(cr, face.get());
            cairo_fill(cr);
            if (col == 1) {
                // Hover: a glint along the top.
                RoundedRect(cr, x + inset + 12, y + inset + 10, cellW - 2 * inset - 24,
                    (cellH - 2 * inset) * 0.3, cellH * 0.12);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
                cairo_fill(cr);
            }
            const CString label = row == 0 ? "开始" : "停止";
            CTextLayout text(font, label);
            const double tx = x + (cellW - text.Width()) / 2.0 + (col == 2 ? 2 : 0);
            const double ty = y + (cellH - text.Height()) / 2.0 + (col == 2 ? 2 : 0);
            cairo_set_source_rgba(cr, 0.25, 0.0, 0.0, 0.7);
            text.Draw(cr, tx + 2, ty + 2);
            cairo_set_source_rgb(cr, 1.0, 0.90, 0.55);
            text.Draw(cr, tx, ty);
            cairo_restore(cr);
        }
}

// The strip's frame: a gold moulding 35 pixels wide around a transparent centre. Its edges are
// stretched along their length only, so each is drawn as a profile across the border, shaded the
// same all along: it stays sharp at any length. The corners are shown at their own size.
void DrawFrame(cairo_t* cr, int w, int h)
{
    constexpr double border = 35;
    // The moulding from the outside in: a dark rim, the gold rising to a highlight and falling
    // again, a bright bead, a red inner line against the photos.
    const auto profile = [](cairo_pattern_t* p) {
        cairo_pattern_add_color_stop_rgb(p, 0.00, 0.45, 0.24, 0.02);
        cairo_pattern_add_color_stop_rgb(p, 0.08, 0.80, 0.55, 0.14);
        cairo_pattern_add_color_stop_rgb(p, 0.35, 1.00, 0.92, 0.60);
        cairo_pattern_add_color_stop_rgb(p, 0.62, 0.86, 0.62, 0.18);
        cairo_pattern_add_color_stop_rgb(p, 0.70, 1.00, 0.95, 0.72);
        cairo_pattern_add_color_stop_rgb(p, 0.76, 0.72, 0.47, 0.08);
        cairo_pattern_add_color_stop_rgb(p, 0.84, 0.60, 0.06, 0.05);
        cairo_pattern_add_color_stop_rgb(p, 1.00, 0.42, 0.02, 0.03);
    };
    const double W = w, H = h, b = border;
    struct Side {
        double x0, y0, x1, y1; // the profile's direction, outside to inside
        std::array<double, 8> corners; // the side's trapezoid, mitred at the corners
    };
    const Side sides[] = {
        { 0, 0, 0, b, { 0, 0, W, 0, W - b, b, b, b } },
        { 0, H, 0, H - b, { 0, H, W, H, W - b, H - b, b, H - b } },
        { 0, 0, b, 0, { 0, 0, b, b, b, H - b, 0, H } },
        { W, 0, W - b, 0, { W, 0, W - b, b, W - b, H - b, W, H } },
    };
    cairo_save(cr);
    RoundedRect(cr, 0, 0, W, H, 12);
    cairo_clip(cr);
    for (const Side& side : sides) {
        Pattern p(cairo_pattern_create_linear(side.x0, side.y0, side.x1, side.y1));
        profile(p.get());
        cairo_set_source(cr, p.get());
        cairo_move_to(cr, side.corners[0], side.corners[1]);
        for (size_t i = 2; i < 8; i += 2)
            cairo_line_to(cr, side.corners[i], side.corners[i + 1]);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The caption colours: gold at both ends, a white-hot highlight in the band's middle.
void DrawTextBand(cairo_t* cr, int w, int h)
{
    Pattern band(cairo_pattern_create_linear(0, 0, w, 0));
    cairo_pattern_add_color_stop_rgb(band.get(), 0.0, 1.0, 0.80, 0.20);
    cairo_pattern_add_color_stop_rgb(band.get(), 0.35, 1.0, 0.93, 0.55);
    cairo_pattern_add_color_stop_rgb(band.get(), 0.5, 1.0, 1.0, 0.95);
    cairo_pattern_add_color_stop_rgb(band.get(), 0.65, 1.0, 0.93, 0.55);
    cairo_pattern_add_color_stop_rgb(band.get(), 1.0, 1.0, 0.80, 0.20);
    cairo_set_source(cr, band.get());
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
}

// An empty slot: a dark red card that fills its whole rectangle, framed in gold to its very edges
// (the board scales it to every slot, and no corner of it is left to show a colour of its own),
// with a fine inner line and a gold question mark.
void DrawPlaceholder(cairo_t* cr, int w, int h)
{
    Pattern card(cairo_pattern_create_radial(w * 0.5, h * 0.4, 0, w * 0.5, h * 0.4, w * 0.7));
    cairo_pattern_add_color_stop_rgb(card.get(), 0, 0.58, 0.05, 0.07);
    cairo_pattern_add_color_stop_rgb(card.get(), 1, 0.30, 0.0, 0.03);
    cairo_set_source(cr, card.get());
    cairo_paint(cr);
    const double border = std::round(h * 0.035), px = h / 285.0;
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_rectangle(cr, border, border, w - 2 * border, h - 2 * border);
    GoldGradient(cr, 0, h, 1.0);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2 * px);
    cairo_set_source_rgb(cr, 0.50, 0.28, 0.02);
    cairo_rectangle(cr, border + px, border + px, w - 2 * (border + px), h - 2 * (border + px));
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 1.0, 0.85, 0.45, 0.8);
    cairo_set_line_width(cr, 2 * px);
    RoundedRect(cr, border * 2.4, border * 2.4, w - border * 4.8, h - border * 4.8, border * 1.5);
    cairo_stroke(cr);
    CFont font;
    font.CreateCaptionFont(h * 2 / 3);
    CTextLayout mark(font, "?");
    GoldGradient(cr, h * 0.15, h * 0.85, 1.0);
    mark.Draw(cr, (w - mark.Width()) / 2.0, (h - mark.Height()) / 2.0);
}

// The caption plate: a translucent dark red panel whose edges fade out.
void DrawPad(cairo_t* cr, int w, int h)
{
    RoundedRect(cr, 0, 0, w, h, 6);
    cairo_set_source_rgba(cr, 0.22, 0.0, 0.02, 0.35);
    cairo_fill(cr);
    RoundedRect(cr, 2, 2, w - 4, h - 4, 5);
    cairo_set_source_rgba(cr, 0.25, 0.0, 0.02, 0.55);
    cairo_fill(cr);
}

bool WriteSurface(cairo_surface_t* surface, const std::string& path)
{
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

template <typename Draw> bool MakePng(const std::string& path, int w, int h, bool alpha, Draw draw)
{
    SurfacePtr surface(cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, w, h));
    ContextPtr cr(cairo_create(surface.get()));
    draw(cr.get());
    cairo_surface_flush(surface.get());
    return WriteSurface(surface.get(), path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantor_make_skins <folder>\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    std::filesystem::create_directories(dir);
    bool ok = true;
    // The button is shown at its cell's size up to 1080 lines, leaving room between the captions
    // above and below it on a screen 768 pixels high; taller screens show it larger, drawn from
    // the sheet at twice the size.
    ok &= MakePng(dir + "buttons.png", 960, 256, true, [](cairo_t* cr) { DrawButtons(cr, 320, 128); });
    ok &= MakePng(dir + "buttons@2x.png", 1920, 512, true, [](cairo_t* cr) {
        cairo_scale(cr, 2, 2);
        DrawButtons(cr, 320, 128);
    });
    ok &= MakePng(dir + "frame.png", 240, 480, true, [](cairo_t* cr) { DrawFrame(cr, 240, 480); });
    ok &= MakePng(dir + "textbk.png", 240, 32, false, [](cairo_t* cr) { DrawTextBand(cr, 240, 32); });
    // The card and the background at the size of a 4K screen's slots and of the screen: on smaller
    // screens they are scaled down, never up.
    ok &= MakePng(dir + "unkown.png", 760, 570, false, [](cairo_t* cr) { DrawPlaceholder(cr, 760, 570); });
    ok &= MakePng(dir + "pad.png", 48, 48, true, [](cairo_t* cr) { DrawPad(cr, 48, 48); });
    CImage back;
    back.Create(3840, 2160, 24);
    {
        ContextPtr cr(cairo_create(back.Surface()));
        DrawBackground(cr.get(), 3840, 2160);
    }
    cairo_surface_flush(back.Surface());
    ok &= SaveJpeg(back, dir + "back.jpg", 92);
    if (!ok)
        std::fprintf(stderr, "vantor_make_skins: could not write the skins to %s\n", dir.c_str());
    return ok ? 0 : 1;
}
