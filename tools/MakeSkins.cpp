// Draws the default skin set, festive red and gold: vantor_make_skins <folder>.
#include "gfx/Text.h"
#include "tools/ImageFiles.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

namespace {

using Pattern = std::unique_ptr<cairo_pattern_t, Deleter<cairo_pattern_destroy>>;

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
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
        const double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.42 : r;
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
}

// A red hall: a warm glow in the middle, gold filigree corners, lanterns and falling sparkles.
void DrawBackground(cairo_t* cr, int w, int h)
{
    Pattern glow(cairo_pattern_create_radial(w * 0.6, h * 0.45, 0, w * 0.6, h * 0.45, w * 0.75));
    cairo_pattern_add_color_stop_rgb(glow.get(), 0, 0.86, 0.12, 0.10);
    cairo_pattern_add_color_stop_rgb(glow.get(), 0.55, 0.62, 0.03, 0.05);
    cairo_pattern_add_color_stop_rgb(glow.get(), 1, 0.30, 0.0, 0.02);
    cairo_set_source(cr, glow.get());
    cairo_paint(cr);

    // Auspicious clouds: rows of faint overlapping arcs.
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 1.0, 0.80, 0.35, 0.07);
    for (int row = 0; row < h / 60 + 2; ++row)
        for (int col = 0; col < w / 90 + 2; ++col) {
            const double cx = col * 90 + (row % 2) * 45, cy = row * 60;
            for (int k = 1; k <= 3; ++k) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx, cy, 12.0 * k, M_PI, 2 * M_PI);
            }
        }
    cairo_stroke(cr);

    std::mt19937 random(2026);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 260; ++i) {
        const double x = unit(random) * w, y = unit(random) * h, r = 1.5 + unit(random) * 5;
        cairo_set_source_rgba(cr, 1.0, 0.85, 0.40, 0.15 + 0.5 * unit(random));
        Star(cr, x, y, r);
        cairo_fill(cr);
    }

    // Gold bands top and bottom.
    for (const double y : { 0.0, h - 14.0 }) {
        GoldGradient(cr, y, y + 14, 1.0);
        cairo_rectangle(cr, 0, y, w, 14);
        cairo_fill(cr);
    }
    cairo_set_source_rgba(cr, 0.98, 0.82, 0.40, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_rectangle(cr, 0, 22, w, 0);
    cairo_rectangle(cr, 0, h - 22, w, 0);
    cairo_stroke(cr);

    // Lanterns hanging from the top band.
    for (const double x : { w * 0.06, w * 0.94 }) {
        cairo_set_source_rgb(cr, 0.95, 0.75, 0.30);
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, x, 14);
        cairo_line_to(cr, x, h * 0.08);
        cairo_stroke(cr);
        const double cy = h * 0.08 + h * 0.07, rx = w * 0.032, ry = h * 0.07;
        Pattern body(cairo_pattern_create_radial(x - rx * 0.3, cy - ry * 0.3, 0, x, cy, rx * 1.3));
        cairo_pattern_add_color_stop_rgb(body.get(), 0, 1.0, 0.45, 0.25);
        cairo_pattern_add_color_stop_rgb(body.get(), 1, 0.75, 0.02, 0.02);
        cairo_save(cr);
        cairo_translate(cr, x, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source(cr, body.get());
        cairo_fill(cr);
        GoldGradient(cr, cy - ry, cy + ry, 1.0);
        cairo_rectangle(cr, x - rx * 0.5, cy - ry - 8, rx, 10);
        cairo_rectangle(cr, x - rx * 0.5, cy + ry - 2, rx, 10);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.98, 0.80, 0.30);
        for (int k = -2; k <= 2; ++k) {
            cairo_move_to(cr, x + k * rx * 0.15, cy + ry + 8);
            cairo_line_to(cr, x + k * rx * 0.15, cy + ry + h * 0.05);
        }
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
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

// The strip's frame: a gold moulding 35 pixels wide around a transparent centre.
void DrawFrame(cairo_t* cr, int size)
{
    constexpr double border = 35;
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    RoundedRect(cr, 1, 1, size - 2, size - 2, 14);
    cairo_rectangle(cr, border, border, size - 2 * border, size - 2 * border);
    GoldGradient(cr, 0, size, 1.0);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgb(cr, 0.50, 0.28, 0.02);
    RoundedRect(cr, 1, 1, size - 2, size - 2, 14);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 1.0, 0.95, 0.70);
    RoundedRect(cr, 9, 9, size - 18, size - 18, 8);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.55, 0.05, 0.04);
    cairo_set_line_width(cr, 4);
    cairo_rectangle(cr, border - 6, border - 6, size - 2 * border + 12, size - 2 * border + 12);
    cairo_stroke(cr);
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

// An empty slot: a dark red card with a gold question mark.
void DrawPlaceholder(cairo_t* cr, int w, int h)
{
    Pattern card(cairo_pattern_create_linear(0, 0, 0, h));
    cairo_pattern_add_color_stop_rgb(card.get(), 0, 0.50, 0.03, 0.05);
    cairo_pattern_add_color_stop_rgb(card.get(), 1, 0.28, 0.0, 0.02);
    cairo_set_source(cr, card.get());
    cairo_paint(cr);
    cairo_set_line_width(cr, 8);
    GoldGradient(cr, 0, h, 1.0);
    RoundedRect(cr, 10, 10, w - 20, h - 20, 18);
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
    ok &= MakePng(dir + "buttons.png", 600, 200, true, [](cairo_t* cr) { DrawButtons(cr, 200, 100); });
    ok &= MakePng(dir + "frame.png", 120, 120, true, [](cairo_t* cr) { DrawFrame(cr, 120); });
    ok &= MakePng(dir + "textbk.png", 240, 32, false, [](cairo_t* cr) { DrawTextBand(cr, 240, 32); });
    ok &= MakePng(dir + "unkown.png", 380, 285, false, [](cairo_t* cr) { DrawPlaceholder(cr, 380, 285); });
    ok &= MakePng(dir + "pad.png", 48, 48, true, [](cairo_t* cr) { DrawPad(cr, 48, 48); });
    CImage back;
    back.Create(2560, 1440, 24);
    {
        ContextPtr cr(cairo_create(back.Surface()));
        DrawBackground(cr.get(), 2560, 1440);
    }
    cairo_surface_flush(back.Surface());
    ok &= SaveJpeg(back, dir + "back.jpg", 92);
    if (!ok)
        std::fprintf(stderr, "vantor_make_skins: could not write the skins to %s\n", dir.c_str());
    return ok ? 0 : 1;
}
