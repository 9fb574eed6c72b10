// The prize board as painted and clicked: rows and slots on screen, the enlarged view of a won slot.
#include "tests/support/PaintFixtures.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF Pad = RGB(0, 0, 128);

// Three prizes of 1, 3 and 5 slots on a 1920 x 1080 screen, three photos loaded.
struct Board {
    Board()
    {
        for (const char* name : { "a", "b", "c" })
            paint.AddParticipant({ 4000, 3000 }, RGB(200, 30, 30), name);
        paint.AddParticipant({ 3000, 4000 }, RGB(30, 30, 200), "d");
        paint.Loaded({ 1, 3, 5 });
    }
    DrawState& draw() { return *paint.draw; }
    void Frame() { paint.Tick(); }
    void Win(int prize, int slot, int photo)
    {
        draw().prizeWinners[prize][slot] = photo;
        paint.LayoutBoard();
    }
    // A click on the board, as the window passes it on.
    void Click(CPoint point) { draw().ToggleBoardZoom(point, paint.screen, paint.Enlarger()); }

    CPaintFixture paint;
};

CPoint Centre(const CRect& r) { return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; }

} // namespace

TEST(PaintBoard, RowsNamesSeparatorsAndSlots)
{
    Board b;
    ASSERT_EQ(b.draw().stage.load(), StageBoard);
    b.Win(1, 0, 0);
    b.Frame();
    const CCanvas& dc = b.paint.dc;
    // Prize names on their plates, centred at x 227 on the row centre lines 186, 479 and 772.
    for (const int cy : { 186, 479, 772 }) {
        SCOPED_TRACE(cy);
        const CPoint c = Centre(ColourBounds(dc, { 0, cy - 100, 455, cy + 100 }, Pad));
        EXPECT_NEAR(c.x, 227, 1);
        EXPECT_NEAR(c.y, cy, 1);
    }
    // Separators 3 pixels high under every row but the last.
    for (const int y : { 327, 620 }) {
        EXPECT_EQ(dc.GetPixel(1900, y), Pad);
        EXPECT_EQ(dc.GetPixel(1900, y + 2), Pad);
        EXPECT_NE(dc.GetPixel(1900, y + 3), Pad);
    }
    EXPECT_NE(dc.GetPixel(1900, 913), Pad);
    // Empty slots show the placeholder; the won slot (495, 343, 859, 616) the winner's thumbnail
    // stretched over the whole of it, and the winner's name 109 pixels below the slot's centre.
    EXPECT_EQ(dc.GetPixel(600, 700), RGB(90, 0, 0));
    EXPECT_EQ(b.draw().prizeSlotRects[1][0], (CRect { 495, 343, 859, 616 }));
    for (const CPoint p : { CPoint { 496, 344 }, CPoint { 677, 400 }, CPoint { 857, 344 } })
        EXPECT_NEAR(GetRValue(dc.GetPixel(p.x, p.y)), 200, 4) << p.x << ", " << p.y;
    // (Below y 620 the separator runs through the plate; a caption's box is one cell high.)
    const CRect name = ColourBounds(dc, { 495, 520, 859, 620 }, Pad);
    EXPECT_NEAR(Centre(name).x, 677, 1);
    EXPECT_EQ(name.top, 479 + 109 - 54 / 2 - 10);
    // The hint at the bottom.
    EXPECT_NEAR(Centre(ColourBounds(dc, { 0, 960, 1920, 1080 }, Pad)).x, 960, 1);
    EXPECT_EQ(b.draw().selectedPhoto, PhotoBackInSlot); // the first tick meets the start-up target
}

TEST(PaintBoard, TheHintTellsWhenNoPhotoIsLeft)
{
    Board b;
    b.Frame();
    const CRect start = ColourBounds(b.paint.dc, { 0, 960, 1920, 1080 }, Pad);
    b.draw().stripTotal = 0;
    b.Frame();
    const CRect none = ColourBounds(b.paint.dc, { 0, 960, 1920, 1080 }, Pad);
    EXPECT_GT(none.Width(), start.Width()); // "已经没有照片了..." is the longer text
}

TEST(ToggleBoardZoom, OpensAWonSlotEnlargedWithItsCongratulation)
{
    const struct {
        int photo;
        CRect zoom;
    } cases[] = { { 0, { 374, 100, 1547, 980 } }, { 3, { 630, 100, 1290, 980 } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photo);
        Board b;
        b.Win(2, 1, c.photo);
        b.Frame();
        const CRect slot = b.draw().prizeSlotRects[2][1];
        b.Click(Centre(b.draw().prizeSlotRects[2][1]));
        EXPECT_EQ(b.draw().boardZoomActive, 1);
        EXPECT_EQ(b.draw().boardZoomRect, c.zoom);
        EXPECT_EQ(b.draw().animRect, slot);
        EXPECT_EQ(b.draw().selectedPhoto, c.photo);
        EXPECT_EQ(b.draw().currentPrizeName, "P2");
        for (int i = 0; i < 20 && b.draw().animRect != c.zoom; ++i)
            b.Frame();
        ASSERT_EQ(b.draw().animRect, c.zoom);
        b.Frame();
        // The congratulation over the lower part of the photo, centred at (960, bottom - height / 10).
        const CPoint caption = Centre(ColourBounds(b.paint.dc, { 0, 700, 1920, 1000 }, Pad));
        EXPECT_NEAR(caption.x, 960, 1);
        EXPECT_NEAR(caption.y, 980 - 88, 1);
        // The prize names are hidden while the view is open.
        EXPECT_EQ(ColourBounds(b.paint.dc, { 0, 100, 200, 300 }, Pad).Width() <= 0, true);

        // Any click closes it: the photo flies back and is released in its slot.
        b.Click({ 5, 5 });
        EXPECT_EQ(b.draw().boardZoomActive, 0);
        for (int i = 0; i < 20 && b.draw().zoomImage; ++i)
            b.Frame();
        EXPECT_EQ(b.draw().zoomImage, nullptr);
        EXPECT_EQ(b.draw().animRect, slot);
        EXPECT_EQ(b.draw().selectedPhoto, PhotoBackInSlot);
    }
}

TEST(ToggleBoardZoom, EmptySlotsAndTheBoardAroundThemOpenNothing)
{
    Board b;
    b.Win(2, 1, 1);
    b.Click(Centre(b.draw().prizeSlotRects[2][0]));
    b.Click({ 5, 1070 });
    EXPECT_EQ(b.draw().boardZoomActive, 0);
    EXPECT_EQ(b.draw().zoomImage, nullptr);
}

TEST(ToggleBoardZoom, TheBoardAroundTheViewKeepsItsLight)
{
    // The view opens over the board as it stands: the last slot of the bottom row, right of the
    // photo, and the background beside it are painted exactly as before.
    Board b;
    b.Win(0, 0, 0);
    b.Frame();
    const CPoint slot = Centre(b.draw().prizeSlotRects[2][4]), beside { 1880, 500 };
    const COLORREF slotBefore = b.paint.dc.GetPixel(slot.x, slot.y);
    const COLORREF besideBefore = b.paint.dc.GetPixel(beside.x, beside.y);
    EXPECT_EQ(slotBefore, RGB(90, 0, 0));
    b.Click(Centre(b.draw().prizeSlotRects[0][0]));
    for (int i = 0; i < 20 && b.draw().animRect != b.draw().boardZoomRect; ++i)
        b.Frame();
    b.Frame();
    ASSERT_EQ(b.draw().animRect, b.draw().boardZoomRect);
    ASSERT_LT(b.draw().boardZoomRect.right, slot.x);
    EXPECT_EQ(b.paint.dc.GetPixel(slot.x, slot.y), slotBefore);
    EXPECT_EQ(b.paint.dc.GetPixel(beside.x, beside.y), besideBefore);
}

TEST(ToggleBoardZoom, ADrawStartedWhileTheViewIsOpenClosesItFirst)
{
    Board b;
    b.Win(0, 0, 0);
    b.Click(Centre(b.draw().prizeSlotRects[0][0]));
    ASSERT_EQ(b.draw().boardZoomActive, 1);
    b.paint.PressSpace();
    EXPECT_EQ(b.draw().stage.load(), StageReady);
    EXPECT_EQ(b.draw().boardZoomActive, 0);
    EXPECT_EQ(b.draw().currentPrizeName, "P1");
    // The reveal over, the winner flies into their own slot, not into the other photo's view.
    b.draw().selectedPhoto = 1;
    b.draw().zoomImage = std::make_unique<CImage>(SolidImage(10, 10, 0));
    b.draw().animRect = { 300, 100, 1620, 980 };
    b.draw().stage = StageReveal;
    b.paint.PressSpace();
    for (int i = 0; i < 20; ++i)
        b.Frame();
    EXPECT_EQ(b.draw().zoomImage, nullptr);
    EXPECT_EQ(b.draw().animRect, b.draw().prizeSlotRects[1][0]);
    EXPECT_EQ(b.draw().prizeWinners[1][0], 1);
}

TEST(PaintBoard, TheNumberFromTheRoomShowsLargeAcrossTheBoardUntilTheFirstDraw)
{
    Board b;
    b.Frame();
    const CCanvas& dc = b.paint.dc;
    const auto lightness = [&](int x, int y) {
        const COLORREF c = dc.GetPixel(x, y);
        return GetRValue(c) + GetGValue(c) + GetBValue(c);
    };
    const int light = lightness(3, 540);
    b.draw().roomNumber = "123456";
    b.draw().roomNumberSet = true;
    b.Frame();
    // On a dark band across the middle of the screen, a tenth of its height either side of it.
    EXPECT_LT(lightness(3, 540), light / 3);
    EXPECT_LT(lightness(3, 435), light / 3);
    EXPECT_EQ(lightness(3, 425), light);
    const CRect number = ColourBounds(dc, { 0, 432, 1920, 648 }, Pad);
    EXPECT_NEAR(Centre(number).x, 960, 2);
    EXPECT_NEAR(Centre(number).y, 540, 6);
    EXPECT_GT(number.Height(), 90);
    // Every digit shows as it is typed.
    b.draw().roomNumber += "7";
    b.Frame();
    EXPECT_GT(ColourBounds(dc, { 0, 432, 1920, 648 }, Pad).Width(), number.Width());
    // Gone with the evening's first draw.
    b.draw().stopPresses = 1;
    b.Frame();
    EXPECT_EQ(lightness(3, 540), light);
}
