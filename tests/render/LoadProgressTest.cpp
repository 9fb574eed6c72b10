// The loading bar: its frame, field and fill, and the count under it.
#include "tests/support/PaintFixtures.h"

#include <gtest/gtest.h>

TEST(DrawLoadProgress, CountsTheFileInWorkAsDone)
{
    CPaintFixture paint;
    paint.draw->photoCount = 10;
    paint.draw->loadIndex = 0;
    CCanvas dc(1920, 1080);
    dc.FillSolidRect(0, 0, 1920, 1080, RGB(50, 50, 50));
    EXPECT_TRUE(paint.painter->DrawLoadProgress(dc, *paint.draw, 1920, 1080));
    // A black frame (640, 540) 640 x 54, a white field (641, 541) 638 x 52, a blue fill (642, 542)
    // 1 x 636 / 10 = 63 wide and 50 high; under it the count the bar shows, "1 / 10".
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255), blue = RGB(0, 0, 255);
    EXPECT_EQ(dc.GetPixel(640, 540), black);
    EXPECT_EQ(dc.GetPixel(1279, 593), black);
    EXPECT_EQ(dc.GetPixel(639, 540), RGB(50, 50, 50));
    EXPECT_EQ(dc.GetPixel(1280, 594), RGB(50, 50, 50));
    EXPECT_EQ(dc.GetPixel(641, 541), white);
    EXPECT_EQ(dc.GetPixel(642, 542), blue);
    EXPECT_EQ(dc.GetPixel(704, 591), blue);
    EXPECT_EQ(dc.GetPixel(705, 560), white);
    EXPECT_EQ(dc.GetPixel(642, 592), white);
    const CRect count = ColourBounds(dc, { 0, 596, 1920, 720 }, RGB(0, 0, 128));
    EXPECT_NEAR((count.left + count.right) / 2, 960, 1);
    EXPECT_GT(count.Width(), 0);
    // The last file in work fills the field; the count says so.
    paint.draw->loadIndex = 9;
    CCanvas last(1920, 1080);
    EXPECT_TRUE(paint.painter->DrawLoadProgress(last, *paint.draw, 1920, 1080));
    EXPECT_EQ(last.GetPixel(1277, 560), blue);
    EXPECT_EQ(last.GetPixel(1278, 560), white);

    paint.draw->loadIndex = 10;
    EXPECT_FALSE(paint.painter->DrawLoadProgress(dc, *paint.draw, 1920, 1080));
}
