// Captions: the height and shadow chosen, the colour band's sweep, the access-key prefix, empty texts.
#include "render/Caption.h"

#include "tests/support/PaintFixtures.h"

#include <gtest/gtest.h>

TEST(ChooseCaptionFont, ShrinksToTheWidthLimitAndScalesTheShadow)
{
    const struct {
        int tw, th, fontHeight, maxWidth;
        CaptionFont expected;
    } cases[] = {
        { 600, 96, 136, 455, { 72, 4 } }, // 850 wide at 136: shrunk to 96 * 455 / 600
        { 600, 96, 0, 455, { 0, 3 } }, // the main font; the limit does not apply
        { 100, 96, 50, 1920, { 50, 3 } }, { 600, 96, 136, 0, { 136, 9 } }, // no limit
        { 0, 0, 50, 100, { 50, 3 } },
        { 600, 96, 136, 2, { DefaultFontHeight, 0 } }, // shrunk to 0: the small default, not the main font
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tw << " " << c.fontHeight << " " << c.maxWidth);
        const CaptionFont font = ChooseCaptionFont(c.tw, c.th, c.fontHeight, c.maxWidth);
        EXPECT_EQ(font.height, c.expected.height);
        EXPECT_EQ(font.shadow, c.expected.shadow);
    }
}

namespace {

struct Caption {
    // The caption drawn on grey; counts of glyph pixels by the band colour they took.
    struct Counts {
        int left = 0, band = 0, right = 0;
        CRect plate;
    };
    Counts Draw(const CString& text, int sweep)
    {
        CCanvas& dc = paint.dc;
        dc.FillSolidRect(0, 0, dc.Width(), dc.Height(), RGB(128, 128, 128));
        paint.painter->DrawCaption(dc, 960, 540, text, sweep, 0, 0);
        Counts counts;
        counts.plate = ColourBounds(dc, { 0, 300, 1920, 800 }, RGB(0, 0, 128));
        for (int y = counts.plate.top; y < counts.plate.bottom; ++y)
            for (int x = counts.plate.left; x < counts.plate.right; ++x) {
                const COLORREF c = dc.GetPixel(x, y);
                counts.left += c == RGB(255, 0, 0);
                counts.band += c == RGB(0, 255, 0);
                counts.right += c == RGB(0, 0, 255);
            }
        return counts;
    }

    CPaintFixture paint;
};

} // namespace

TEST(DrawCaption, TheBandSweepsThroughTheGlyphs)
{
    Caption c;
    // The band is 40 wide: at sweep 0 it lies left of the text, which takes its last colour.
    Caption::Counts counts = c.Draw("一二三四五", 0);
    EXPECT_GT(counts.right, 500);
    EXPECT_EQ(counts.left, 0);
    EXPECT_EQ(counts.band, 0);
    // At sweep = band width the band covers the text's first 40 columns.
    counts = c.Draw("一二三四五", 40);
    EXPECT_GT(counts.band, 50);
    EXPECT_GT(counts.right, 500);
    EXPECT_EQ(counts.left, 0);
    // Beyond the text's width everything takes the band's first colour.
    counts = c.Draw("一二三四五", 1900);
    EXPECT_GT(counts.left, 500);
    EXPECT_EQ(counts.right, 0);
    // The plate is the text box grown by 10 on every side, centred on the point.
    EXPECT_NEAR((counts.plate.left + counts.plate.right) / 2, 960, 1);
    EXPECT_EQ(counts.plate.Height(), 96 + 20);
    EXPECT_EQ(counts.plate.top, 540 - 48 - 10);
}

TEST(DrawCaption, KeptPlatesAndCaptionsAreCopiedAsTheyWereDrawn)
{
    // Drawn on a patterned ground, so that a plate or shadow copied over the wrong pixels shows;
    // with the band past the captions (kept whole) and crossing them (the plate kept, the glyphs
    // coloured anew).
    for (const int sweep : { 900, 20 }) {
        auto draw = [sweep](Caption& c, int times) {
            CCanvas& dc = c.paint.dc;
            for (int i = 0; i < times; ++i) {
                for (int x = 0; x < dc.Width(); x += 16)
                    dc.FillSolidRect(x, 0, 8, dc.Height(), RGB(x % 256, 200, 40));
                c.paint.painter->DrawCaption(dc, 700, 500, "恭喜 张三 中“特等奖”", sweep, 400, 80);
                c.paint.painter->DrawCaption(dc, 700, 800, "李四", sweep, 0, 30);
            }
        };
        Caption direct, copied;
        draw(direct, 1);
        draw(copied, 3); // the second time kept it, the third copies it
        int differing = 0;
        for (int y = 300; y < 900; ++y)
            for (int x = 300; x < 1100; ++x)
                differing += direct.paint.dc.GetPixel(x, y) != copied.paint.dc.GetPixel(x, y);
        EXPECT_EQ(differing, 0) << "sweep " << sweep;
    }
}

TEST(DrawCaption, ANameShrunkToNothingTakesTheSmallDefaultFont)
{
    // A name in a slot 2 pixels wide, as on a board of a hundred winners a prize.
    Caption c;
    CCanvas& dc = c.paint.dc;
    dc.FillSolidRect(0, 0, dc.Width(), dc.Height(), RGB(128, 128, 128));
    c.paint.painter->DrawCaption(dc, 960, 540, "一二三四五", 0, 2, 50);
    const CRect plate = ColourBounds(dc, { 0, 300, 1920, 800 }, RGB(0, 0, 128));
    EXPECT_EQ(plate.Height(), DefaultFontHeight + 20);
    EXPECT_LT(plate.Width(), 120);
}

TEST(DrawCaption, TheBandGivesItsColoursWhateverItsAlpha)
{
    // A band skin that is half transparent: its colours still colour the glyphs, whatever the
    // caption before left behind.
    SkinSet skins;
    skins.bandAlpha = 128;
    CPaintFixture paint(LoadedClient, skins);
    CCanvas& dc = paint.dc;
    // The caption before leaves its last colour where the next one's band lands.
    paint.painter->DrawCaption(dc, 960, 540, "一二三四五六七八九十", 0, 0, 0);
    dc.FillSolidRect(0, 0, dc.Width(), dc.Height(), RGB(128, 128, 128));
    paint.painter->DrawCaption(dc, 960, 540, "一二三四五", 40, 0, 0); // the band over the first 40 columns
    const CRect plate = ColourBounds(dc, { 0, 300, 1920, 800 }, RGB(0, 0, 128));
    int band = 0, right = 0;
    for (int y = plate.top; y < plate.bottom; ++y)
        for (int x = plate.left; x < plate.right; ++x) {
            band += dc.GetPixel(x, y) == RGB(0, 255, 0);
            right += dc.GetPixel(x, y) == RGB(0, 0, 255);
        }
    EXPECT_GT(band, 50);
    EXPECT_GT(right, 500);
}

TEST(DrawCaption, EmptyTextsDrawNothing)
{
    Caption c;
    const Caption::Counts counts = c.Draw("", 500);
    EXPECT_LE(counts.plate.Width(), 0);
    c.paint.painter->DrawCaption(c.paint.dc, 960, 540, "", 0, 100, 50);
    EXPECT_EQ(c.paint.dc.GetPixel(960, 540), RGB(128, 128, 128));
}

TEST(TextLayout, ANameShowsItsAmpersandAsWritten)
{
    // "陈晨 R&D" on a caption, as a participant's file name has it: the "&" shows and nothing is
    // underlined, as on the caption of a name without one.
    Caption c;
    CFont font;
    font.CreateCaptionFont(40);
    EXPECT_GT(CTextLayout(font, "陈晨 R&D").Width(), CTextLayout(font, "陈晨 RD").Width());
    const Caption::Counts amp = c.Draw("R&D", 5000), plus = c.Draw("R+D", 5000), bare = c.Draw("RD", 5000);
    EXPECT_GT(amp.plate.Width(), bare.plate.Width());
    EXPECT_GE(amp.plate.Width(), plus.plate.Width()); // an "&" is at least as wide as a "+"
}

TEST(TextLayout, InAMenuEntryASingleAmpersandUnderlinesTheNextCharacterAndADoubleOneShows)
{
    CFont font;
    font.CreateCaptionFont(40);
    const auto keys = TextMarks::AccessKeys;
    const CTextLayout plain(font, "AB", keys), prefixed(font, "A&B", keys), doubled(font, "A&&B", keys);
    EXPECT_EQ(prefixed.Width(), plain.Width());
    EXPECT_GT(doubled.Width(), plain.Width());
    // The underline adds coverage under the B that the plain text lacks.
    SurfacePtr a = plain.RenderMask(), b = prefixed.RenderMask();
    const uint8_t* pa = cairo_image_surface_get_data(a.get());
    const uint8_t* pb = cairo_image_surface_get_data(b.get());
    const int stride = cairo_image_surface_get_stride(a.get());
    int extra = 0;
    for (int y = 0; y < plain.Height(); ++y)
        for (int x = 0; x < plain.Width(); ++x)
            extra += pb[y * stride + x] > 128 && pa[y * stride + x] < 16;
    EXPECT_GT(extra, 5);
    EXPECT_EQ(CTextLayout(font, "A\nB").Height(), 80); // one cell per line
}

TEST(TextLayout, LatinLettersInANameStayInTheCaptionFace)
{
    // Captions are set in the Song-style face alone, its own Latin letters and digits included:
    // they are all of one width there, so an "i" takes the room of an "M".
    CFont font;
    font.CreateCaptionFont(40);
    EXPECT_EQ(CTextLayout(font, "iiiiiiii").Width(), CTextLayout(font, "MMMMMMMM").Width());
    EXPECT_EQ(
        CTextLayout(font, "陈晨 Anna 2026 iiii").Width(), CTextLayout(font, "陈晨 Anna 2026 MMMM").Width());
    EXPECT_EQ(CTextLayout(font, "恭喜“特等奖”").Width(), CTextLayout(font, "恭喜“一等奖”").Width());
}
