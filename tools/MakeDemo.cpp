// Draws the demo event: cartoon participants and a settings file. vantor_make_demo <folder>
#include "os/TextEncoding.h"
#include "tools/ImageFiles.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <random>

namespace {

// Each name becomes a picture's file name, so a repeated one could overwrite an earlier portrait.
// The position in the list is the number n that decides size, colours and features; inserting a
// name changes the looks of those after it.
const char* const Names[] = { "张伟", "王芳", "李娜", "刘洋", "陈静", "杨帆", "赵磊", "黄敏", "周杰", "吴婷",
    "徐明", "孙丽", "马超", "朱琳", "胡军", "郭晶", "何平", "高雪", "林峰", "罗佳", "郑浩", "梁燕", "谢宇",
    "宋玲", "唐凯", "许倩", "韩冰", "冯涛", "邓丹", "曹阳", "彭博", "曾琪", "肖鹏", "田甜", "董强", "袁媛",
    "潘越", "于洁", "蒋勇", "蔡文", "余晨", "杜鑫", "叶青", "程远", "苏悦", "魏东", "吕萍", "丁宁", "任杰",
    "沈璐", "姚磊", "卢欣", "姜涛", "崔颖", "钟华", "谭雨", "陆川", "汪洁", "范亮", "金鑫", "石磊", "廖静",
    "贾琳", "夏天" };

// Channels run from 0 to 1, as cairo takes them.
struct Rgb {
    double r, g, b;
};

// DrawPortrait picks from these tables with the literal moduli 6, 6, 4 and 4; a table that changes
// length needs its modulus changed too.
const Rgb Backdrops[] = { { 0.80, 0.88, 0.96 }, { 0.96, 0.88, 0.78 }, { 0.85, 0.94, 0.84 },
    { 0.94, 0.84, 0.90 }, { 0.90, 0.90, 0.90 }, { 0.98, 0.95, 0.80 } };
const Rgb Shirts[] = { { 0.15, 0.25, 0.55 }, { 0.65, 0.10, 0.15 }, { 0.20, 0.45, 0.30 }, { 0.35, 0.35, 0.40 },
    { 0.85, 0.55, 0.15 }, { 0.45, 0.20, 0.50 } };
const Rgb Skins[]
    = { { 0.99, 0.86, 0.74 }, { 0.96, 0.80, 0.66 }, { 0.90, 0.72, 0.56 }, { 0.80, 0.60, 0.45 } };
const Rgb Hairs[]
    = { { 0.08, 0.06, 0.05 }, { 0.20, 0.12, 0.08 }, { 0.35, 0.22, 0.12 }, { 0.12, 0.10, 0.12 } };

void Fill(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// Only adds the outline to the path; the caller fills or clips it. The scaling is undone before
// that, while the path keeps its shape, because cairo's path is not part of the saved state.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
}

// A friendly cartoon head and shoulders, varied by the participant's number.
void DrawPortrait(cairo_t* cr, int w, int h, int n, std::mt19937& random)
{
    std::uniform_real_distribution<double> jitter(-0.03, 0.03);
    Fill(cr, Backdrops[n % 6]);
    cairo_paint(cr);
    // Lengths are in hundredths of the shorter side, so the figure keeps its proportions in any
    // format: at 800 x 600, u is 6 and cy is 276. The head shifts sideways by up to 3 % of the
    // width.
    const double u = std::min(w, h) / 100.0, cx = w / 2.0 + jitter(random) * w, cy = h * 0.46;
    // Hair moves on only every four participants, so any 16 consecutive numbers show each pairing
    // of skin and hair once.
    const Rgb skin = Skins[n % 4], hair = Hairs[(n / 4) % 4];
    const bool longHair = n % 3 == 1;
    // Long hair is painted first, so that shirt, neck and face cover its middle and it shows only
    // around them.
    if (longHair) {
        Fill(cr, hair);
        Ellipse(cr, cx, cy + 8 * u, 27 * u, 36 * u);
        cairo_fill(cr);
    }
    Fill(cr, Shirts[(n / 2) % 6]);
    // The centre lies below the picture, so only the top of the ellipse shows, as shoulders rising
    // 30 u from the bottom edge.
    Ellipse(cr, cx, h + 10 * u, 48 * u, 40 * u);
    cairo_fill(cr);
    Fill(cr, skin);
    cairo_rectangle(cr, cx - 7 * u, cy + 20 * u, 14 * u, 18 * u);
    cairo_fill(cr);
    Ellipse(cr, cx, cy, 22 * u, 27 * u);
    cairo_fill(cr);
    Fill(cr, hair);
    // The rectangle is clipped to an ellipse slightly wider than the head, which makes a cap of
    // hair with a straight fringe. The fringe ends 16 to 13 u above the centre, depending on n.
    // The restore lifts the clip, which would otherwise cut off everything drawn later.
    cairo_save(cr);
    Ellipse(cr, cx, cy - 6 * u, 24 * u, 24 * u);
    cairo_clip(cr);
    cairo_rectangle(cr, cx - 30 * u, cy - 40 * u, 60 * u, 24 * u + (n % 4) * u);
    cairo_fill(cr);
    cairo_restore(cr);
    if (n % 5 == 2) {
        Ellipse(cr, cx + 10 * u, cy - 30 * u, 9 * u, 8 * u); // a bun
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.1, 0.08, 0.08);
    for (const double side : { -1.0, 1.0 }) {
        Ellipse(cr, cx + side * 9 * u, cy + 1 * u, 2.6 * u, 3.2 * u);
        cairo_fill(cr);
        cairo_set_line_width(cr, 1.6 * u);
        cairo_move_to(cr, cx + side * 13 * u, cy - 6 * u);
        cairo_line_to(cr, cx + side * 5 * u, cy - 7 * u);
        cairo_stroke(cr);
    }
    if (n % 4 == 3) {
        cairo_set_line_width(cr, 1.2 * u);
        cairo_arc(cr, cx - 9 * u, cy + 1 * u, 6 * u, 0, 2 * std::numbers::pi);
        // Without a new sub-path cairo would join the two rings with a line, which the stroke
        // would show. The bridge then runs between their inner edges, at 9 - 6 = 3 u either side
        // of the centre.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + 9 * u, cy + 1 * u, 6 * u, 0, 2 * std::numbers::pi);
        cairo_move_to(cr, cx - 3 * u, cy + 1 * u);
        cairo_line_to(cr, cx + 3 * u, cy + 1 * u);
        cairo_stroke(cr);
    }
    cairo_set_source_rgba(cr, 0.95, 0.45, 0.45, 0.35);
    Ellipse(cr, cx - 14 * u, cy + 9 * u, 4 * u, 2.5 * u);
    // Here the line joining the two ellipses does no harm: the fill closes the path back along it,
    // so it encloses no area.
    Ellipse(cr, cx + 14 * u, cy + 9 * u, 4 * u, 2.5 * u);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.65, 0.15, 0.15);
    cairo_set_line_width(cr, 1.8 * u);
    // Angles grow clockwise on the screen because y points down, so this arc is the lower part of
    // the circle, a smile.
    cairo_arc(cr, cx, cy + 8 * u, 8 * u, 0.2 * std::numbers::pi, 0.8 * std::numbers::pi);
    cairo_stroke(cr);
}

// Stored a quarter turn anticlockwise, as a phone held upright stores it with orientation 6:
// turning the stored picture a quarter clockwise shows it upright.
CImage StoreSideways(const CImage& upright)
{
    const int w = upright.GetWidth(), h = upright.GetHeight();
    CImage stored;
    stored.Create(h, w, 24);
    // Width and height change places. For a 600 x 800 portrait the stored picture is 800 x 600;
    // its pixel (0, 0) comes from the upright (599, 0), the top right corner, and its (0, 599)
    // from the upright (0, 0).
    for (int sy = 0; sy < w; ++sy)
        for (int sx = 0; sx < h; ++sx)
            std::memcpy(stored.GetPixelAddress(sx, sy), upright.GetPixelAddress(w - 1 - sy, sx), 4);
    stored.MarkDirty();
    return stored;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantor_make_demo <folder>\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    std::filesystem::create_directories(dir + "imgs");
    const CSize sizes[] = { { 800, 600 }, { 600, 800 }, { 900, 900 }, { 1200, 900 }, { 720, 960 } };
    // The fixed seed gives the same portraits on every run.
    std::mt19937 random(8);
    bool ok = true;
    int n = 0;
    for (const char* name : Names) {
        const CSize size = sizes[n % 5];
        CImage portrait;
        portrait.Create(size.cx, size.cy, 24);
        {
            // The context is released at the end of this block and the surface flushed, so the
            // drawing is complete before the pixels are read for the JPEG.
            ContextPtr cr(cairo_create(portrait.Surface()));
            DrawPortrait(cr.get(), size.cx, size.cy, n, random);
        }
        cairo_surface_flush(portrait.Surface());
        // Numbers 4, 13, 22 and so on get the extension in capitals, so the demo holds both
        // spellings.
        const std::string path = dir + "imgs/" + name + (n % 9 == 4 ? ".JPG" : ".jpg");
        // Numbers 3, 10, 17 and so on are stored sideways with orientation 6; pixels and tag must
        // go together, or the portrait would appear lying down. Number 31 is both sideways and in
        // capitals. A failed save is remembered in ok, and the loop goes on with the next name.
        ok &= n % 7 == 3 ? SaveJpeg(StoreSideways(portrait), path, 88, 6) : SaveJpeg(portrait, path, 88);
        ++n;
    }
    // The operators' own format: GBK with Windows line ends.
    const std::string settings = Utf8ToGbk("; Vantor 演示抽奖\r\n"
                                           "奖项=特等奖:1;一等奖:2;二等奖:3;三等奖:5;\r\n"
                                           "允许重复中奖=否\r\n");
    ok &= WriteFileBytes(dir + "setting.txt", std::vector<uint8_t>(settings.begin(), settings.end()));
    if (!ok)
        std::fprintf(stderr, "vantor_make_demo: could not write the demo to %s\n", dir.c_str());
    return ok ? 0 : 1;
}
