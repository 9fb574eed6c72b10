// The photo strip as painted: its band, border and marker, the photos in the window, the blink.
#include "tests/support/PaintFixtures.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// The strip of a 1920 x 1080 screen, with the test skins.
struct Strip {
    Strip() { paint.draw->stage = StageReady; }
    // What one tick does to the strip standing at `offset`: its picture, then the photo under the
    // marker and the marker's step.
    void Draw(int offset)
    {
        paint.painter->DrawStrip(paint.dc, *paint.draw, 290, 100, offset, 880);
        paint.draw->stripOffset = offset;
        paint.draw->SelectMarkedPhoto();
        paint.draw->StepMarker();
    }
    void Decelerate() { paint.draw->DecelerateStep(paint.screen, paint.Enlarger()); }
    COLORREF At(int x, int y) const { return paint.dc.GetPixel(x, y); }
    // Thumbnails are held as JPEG: a photo's colour comes back within a level or two.
    bool Near(int x, int y, COLORREF colour) const
    {
        const COLORREF got = At(x, y);
        return std::abs(GetRValue(got) - GetRValue(colour)) <= 2
            && std::abs(GetGValue(got) - GetGValue(colour)) <= 2
            && std::abs(GetBValue(got) - GetBValue(colour)) <= 2;
    }

    CPaintFixture paint;
};

} // namespace

TEST(DrawStrip, BandBorderAndMarkerOnA1920By1080Screen)
{
    Strip s;
    s.paint.dc.FillSolidRect(0, 0, 1920, 1080, RGB(255, 255, 255));
    s.paint.draw->markerPhase = 0;
    s.paint.draw->markerStep = 1;
    s.Draw(0); // an empty pool: band, border and marker only
    EXPECT_EQ(s.At(280, 500), RGB(0, 0, 0));
    EXPECT_EQ(s.At(679, 500), RGB(0, 0, 0));
    EXPECT_EQ(s.At(500, 300), RGB(0, 0, 0)); // the frame's centre lets the band show
    EXPECT_EQ(s.At(245, 65), RGB(200, 160, 0)); // the border from (245, 65) to (715, 1015)
    EXPECT_EQ(s.At(714, 1014), RGB(200, 160, 0));
    EXPECT_EQ(s.At(244, 500), RGB(255, 255, 255));
    EXPECT_EQ(s.At(715, 1015), RGB(255, 255, 255));
    EXPECT_EQ(s.paint.draw->selectedPhoto, -1);
    // The left triangle points at the strip on row 540: filled yellow inside its black outline.
    s.paint.dc.FillSolidRect(0, 0, 1920, 1080, RGB(255, 255, 255));
    s.paint.draw->markerPhase = 0;
    s.Draw(0);
    EXPECT_EQ(s.At(273, 540), RGB(255, 255, 0));
    EXPECT_EQ(s.At(278, 540), RGB(0, 0, 0));
    EXPECT_EQ(s.paint.draw->markerPhase, 1);
}

TEST(DrawStripPhotos, ThePhotoUnderTheMarker)
{
    const struct {
        const char* name;
        std::vector<CSize> photos;
        int offset, selected;
        CRect anim;
    } cases[] = {
        // Cells 285 high; the marker line is row 440 of the window.
        { "the boundary falls on the marker: the upper photo", { { 380, 285 }, { 380, 285 }, { 380, 285 } },
            130, 1, { 290, 255, 670, 540 } },
        { "one pixel on", { { 380, 285 }, { 380, 285 }, { 380, 285 } }, 131, 2, { 290, 539, 670, 824 } },
        { "offset beyond one turn", { { 380, 285 }, { 380, 285 }, { 380, 285 } }, 131 + 855, 2,
            { 290, 539, 670, 824 } },
        { "a portrait photo: its own rectangle, centred in its cell",
            { { 380, 285 }, { 285, 380 }, { 380, 285 } }, 130, 1, { 290 + 83, 255, 290 + 296, 540 } },
        { "a column shorter than the window", { { 380, 285 } }, 0, 0, { 290, 385, 670, 670 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Strip s;
        s.paint.draw->FreeThumbnails();
        for (CSize size : c.photos)
            s.paint.draw->AddThumbnail(
                SolidImage(size.cx, size.cy, RGB(0, 40 * (s.paint.draw->thumbCount + 1), 0)), "", "");
        s.paint.draw->stripTotal = s.paint.draw->ComputeStripTotal();
        s.Draw(c.offset);
        EXPECT_EQ(s.paint.draw->selectedPhoto, c.selected);
        EXPECT_EQ(s.paint.draw->animRect, c.anim);
    }
}

TEST(DrawStripPhotos, EachPhotoCentredInACellOfTheSameHeight)
{
    // A landscape and a portrait participant, as the loader makes their thumbnails: cells 285 high.
    const COLORREF green = RGB(0, 200, 0), blue = RGB(0, 0, 200), black = RGB(0, 0, 0);
    Strip s;
    s.paint.draw->AddThumbnail(SolidImage(380, 285, green), "", "");
    s.paint.draw->AddThumbnail(SolidImage(213, 285, blue), "", "");
    s.paint.draw->stripTotal = s.paint.draw->ComputeStripTotal();
    ASSERT_EQ(s.paint.draw->stripTotal, 570);
    s.Draw(0);
    // The landscape photo fills its cell, window rows 0 to 285 (y 100 to 385), edge to edge.
    EXPECT_EQ(s.At(290, 150), green);
    EXPECT_EQ(s.At(669, 150), green);
    EXPECT_EQ(s.At(300, 384), green);
    // The portrait one stands in the middle of the next cell, x 373 to 586, on the band's black.
    EXPECT_EQ(s.At(300, 385), black);
    EXPECT_EQ(s.At(360, 500), black);
    EXPECT_TRUE(s.Near(480, 500, blue)) << std::hex << s.At(480, 500);
    EXPECT_EQ(s.At(600, 500), black);
    EXPECT_EQ(s.At(300, 670), green); // the landscape one again below it
    // The portrait is under the marker: the rings go round its own rectangle.
    EXPECT_EQ(s.paint.draw->selectedPhoto, 1);
    EXPECT_EQ(s.paint.draw->animRect, (CRect { 373, 385, 586, 670 }));
    EXPECT_EQ(s.At(365, 500), RGB(255, 255, 0));
    EXPECT_EQ(s.At(370, 500), RGB(255, 0, 0));
    EXPECT_EQ(s.At(588, 500), RGB(255, 0, 0));

    // The marker line on the boundary of the two cells chooses the upper; one row on, the lower.
    s.Draw(130);
    EXPECT_EQ(s.paint.draw->selectedPhoto, 1);
    s.Draw(131);
    EXPECT_EQ(s.paint.draw->selectedPhoto, 0);
    EXPECT_EQ(s.paint.draw->animRect, (CRect { 290, 539, 670, 824 }));
}

TEST(DrawStripPhotos, ShortColumnRepeatsDownTheWindowAndHighlightsOneCopy)
{
    Strip s;
    s.paint.draw->AddThumbnail(SolidImage(380, 285, RGB(0, 200, 0)), "", "");
    s.paint.draw->stripTotal = s.paint.draw->ComputeStripTotal();
    s.Draw(0);
    for (int y : { 150, 450, 750, 970 })
        EXPECT_EQ(s.At(480, y), RGB(0, 200, 0)) << y;
    // The rings go round the second copy, 385 to 670, the one on the marker line.
    EXPECT_EQ(s.At(480, 377), RGB(255, 255, 0));
    EXPECT_EQ(s.At(480, 382), RGB(255, 0, 0));
    EXPECT_EQ(s.At(480, 672), RGB(255, 0, 0));
    EXPECT_EQ(s.At(480, 677), RGB(255, 255, 0));
}

TEST(DrawStripPhotos, SkipsPhotosThatHaveWonAndBlinksDuringTheStandstill)
{
    Strip s;
    SetThumbnails(*s.paint.draw, { { 380, 440 }, { 380, 600 }, { 380, 500 } });
    s.paint.draw->photoStatus[1] = 2;
    s.paint.draw->stripTotal = s.paint.draw->ComputeStripTotal();
    EXPECT_EQ(s.paint.draw->stripTotal, 2 * 285);
    s.Draw(1);
    EXPECT_EQ(s.paint.draw->selectedPhoto, 2);
    EXPECT_EQ(
        s.paint.draw->animRect, (CRect { 290 + 82, 100 + 284, 290 + 298, 100 + 569 })); // 216 x 285, centred

    std::vector<int> white;
    for (int ticks = 0; ticks <= 18; ++ticks) {
        s.paint.draw->stopTicks = ticks;
        s.Draw(1);
        if (s.At(480, 500) == RGB(255, 255, 255))
            white.push_back(ticks);
    }
    const std::vector<int> expected = { 3, 4, 5, 9, 10, 11, 15, 16, 17 };
    EXPECT_EQ(white, expected);
}

TEST(DrawStripPhotos, ANameCardIsDrawnWhereItShowsWithTheNameItHasNow)
{
    // Someone without a photo holds only their card's outline; the strip draws the card in the cell,
    // on the empty slot's picture (dark red in the test skins), with the name as it reads now.
    Strip s;
    s.paint.draw->AddThumbnail(CThumbnail::Outline(380, 285), "", "王芳");
    s.paint.draw->stripTotal = s.paint.draw->ComputeStripTotal();
    const CRect cell { 290, 100 + 272, 670, 100 + 557 }; // at offset 13, the card's copy under the marker
    const auto cardPixels = [&] {
        std::vector<COLORREF> pixels;
        for (int y = cell.top; y < cell.bottom; y += 3)
            for (int x = cell.left; x < cell.right; x += 3)
                pixels.push_back(s.At(x, y));
        return pixels;
    };
    s.Draw(13);
    EXPECT_EQ(s.At(cell.left + 2, cell.top + 2), RGB(90, 0, 0));
    const std::vector<COLORREF> first = cardPixels();
    EXPECT_GT(std::set<COLORREF>(first.begin(), first.end()).size(), 3u); // the panel and the name on it
    s.paint.draw->photoNames[0] = "李娜"; // the list read again, the same card
    s.Draw(13);
    EXPECT_NE(cardPixels(), first);
}
