// What reaches the screen: only changed tiles, and after any run of frames the screen is the frame.
#include "gfx/FrameDiff.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace {

// A screen that takes only the rectangles it is given from each frame.
struct Screen {
    Screen(int w, int h)
        : pixels(static_cast<size_t>(w) * static_cast<size_t>(h))
        , width(w)
    {
    }
    void Take(const CCanvas& frame, const std::vector<CRect>& rects)
    {
        for (const CRect& r : rects)
            for (int y = r.top; y < r.bottom; ++y)
                std::memcpy(&pixels[static_cast<size_t>(y * width + r.left)],
                    frame.Data() + static_cast<size_t>(y * frame.Stride() + 4 * r.left),
                    4 * static_cast<size_t>(r.Width()));
    }
    bool Shows(const CCanvas& frame) const
    {
        for (int y = 0; y < frame.Height(); ++y)
            if (std::memcmp(&pixels[static_cast<size_t>(y * width)],
                    frame.Data() + static_cast<size_t>(y * frame.Stride()), 4 * static_cast<size_t>(width))
                != 0)
                return false;
        return true;
    }
    std::vector<uint32_t> pixels;
    int width;
};

} // namespace

TEST(FrameDiff, AfterAnyRunOfFramesTheScreenIsTheFrame)
{
    for (const CSize size : { CSize { 200, 70 }, CSize { 256, 64 }, CSize { 1, 1 } }) {
        SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
        CFrameDiff diff;
        Screen screen(size.cx, size.cy);
        CCanvas frame(size.cx, size.cy);
        std::mt19937 random(static_cast<unsigned>(size.cx));
        for (int tick = 0; tick < 200; ++tick) {
            // A few rectangles of any size and place change, some to the colour they had.
            for (int n = static_cast<int>(random() % 4); n > 0; --n) {
                const int x = static_cast<int>(random() % static_cast<unsigned>(size.cx));
                const int y = static_cast<int>(random() % static_cast<unsigned>(size.cy));
                frame.FillSolidRect(x, y, 1 + static_cast<int>(random() % 90),
                    1 + static_cast<int>(random() % 40), RGB(static_cast<int>(random() % 3) * 100, 0, 0));
            }
            if (tick == 120)
                diff.Reset(); // the desktop lost the picture
            const std::vector<CRect> changes = diff.TakeChanges(frame, frame.TakeTouched());
            for (const CRect& r : changes) {
                EXPECT_GE(r.left, 0);
                EXPECT_GE(r.top, 0);
                EXPECT_LE(r.right, size.cx);
                EXPECT_LE(r.bottom, size.cy);
            }
            screen.Take(frame, changes);
            ASSERT_TRUE(screen.Shows(frame)) << "tick " << tick;
        }
    }
}

TEST(FrameDiff, SendsOnlyTheTilesThatChanged)
{
    CFrameDiff diff;
    CCanvas frame(640, 480);
    EXPECT_EQ(diff.TakeChanges(frame, frame.TakeTouched()),
        (std::vector<CRect> { { 0, 0, 640, 480 } })); // the first, whole
    EXPECT_TRUE(diff.TakeChanges(frame, frame.TakeTouched()).empty());
    frame.FillSolidRect(100, 40, 1, 1, RGB(255, 0, 0));
    EXPECT_EQ(diff.TakeChanges(frame, frame.TakeTouched()), (std::vector<CRect> { { 64, 32, 128, 64 } }));
    // A band across three tiles and two tile rows: one rectangle.
    frame.FillSolidRect(70, 40, 150, 30, RGB(0, 255, 0));
    EXPECT_EQ(diff.TakeChanges(frame, frame.TakeTouched()), (std::vector<CRect> { { 64, 32, 256, 96 } }));
    // Drawn over with what was there: compared, and nothing sent.
    frame.FillSolidRect(70, 40, 150, 30, RGB(0, 255, 0));
    EXPECT_TRUE(diff.TakeChanges(frame, frame.TakeTouched()).empty());
}
