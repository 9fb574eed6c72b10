// What lies in the strip's window at a scroll position, and the photo under the marker: no canvas.
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

TEST(WalkStrip, PiecesAndThePhotoUnderTheMarkerAcrossOffsetsAndBoundaries)
{
    const int Won = PhotoWon;
    const struct {
        const char* name;
        std::vector<int> heights;
        std::vector<int> statuses; // all in the pool when empty
        int offset;
        std::vector<StripPiece> pieces; // photo, source row, window row, rows
        int marked, top, bottom;
    } cases[] = {
        { "a boundary on the marker line: the upper photo", { 440, 300, 500 }, {}, 0,
            { { 0, 0, 0, 440 }, { 1, 0, 440, 300 }, { 2, 0, 740, 140 } }, 0, 0, 440 },
        { "one row on", { 440, 300, 500 }, {}, 1,
            { { 0, 1, 0, 439 }, { 1, 0, 439, 300 }, { 2, 0, 739, 141 } }, 1, 439, 739 },
        { "beyond one turn", { 440, 300, 500 }, {}, 1241,
            { { 0, 1, 0, 439 }, { 1, 0, 439, 300 }, { 2, 0, 739, 141 } }, 1, 439, 739 },
        { "the window wraps round the end of the column", { 440, 300, 500 }, {}, 1239,
            { { 2, 499, 0, 1 }, { 0, 0, 1, 440 }, { 1, 0, 441, 300 }, { 2, 0, 741, 139 } }, 0, 1, 441 },
        { "440 rows of the top photo show: it is chosen", { 1000, 500 }, {}, 560,
            { { 0, 560, 0, 440 }, { 1, 0, 440, 440 } }, 0, 0, 440 },
        { "439 rows show: the next one, clipped to the window", { 1000, 500 }, {}, 561,
            { { 0, 561, 0, 439 }, { 1, 0, 439, 441 } }, 1, 439, 880 },
        { "a column shorter than the window repeats", { 300 }, {}, 0,
            { { 0, 0, 0, 300 }, { 0, 0, 300, 300 }, { 0, 0, 600, 280 } }, 0, 300, 600 },
        { "a winner out of the pool is skipped", { 440, 600, 500 }, { 1, Won, 1 }, 1,
            { { 0, 1, 0, 439 }, { 2, 0, 439, 441 } }, 2, 439, 880 },
        { "a photo without height takes no room", { 440, 0, 500 }, {}, 1,
            { { 0, 1, 0, 439 }, { 2, 0, 439, 441 } }, 2, 439, 880 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = std::make_unique<DrawState>();
        for (int h : c.heights)
            state->AddThumbnail(SolidImage(380, h, 0), "", "");
        for (size_t k = 0; k < c.statuses.size(); ++k)
            state->photoStatus[k] = c.statuses[k];
        state->stripTotal = state->ComputeStripTotal();
        const StripWalk walk = state->WalkStrip(c.offset, 880);
        EXPECT_TRUE(walk.walked);
        EXPECT_EQ(walk.pieces, c.pieces);
        EXPECT_EQ(walk.marked, c.marked);
        EXPECT_EQ(walk.markedTop, c.top);
        EXPECT_EQ(walk.markedBottom, c.bottom);
    }
}

TEST(WalkStrip, AnEmptyPoolShowsNothingAndKeepsTheSelection)
{
    auto state = std::make_unique<DrawState>();
    state->AddThumbnail(SolidImage(380, 300, 0), "", "");
    state->photoStatus[0] = PhotoWon;
    state->stripTotal = state->ComputeStripTotal();
    EXPECT_EQ(state->stripTotal, 0);
    EXPECT_FALSE(state->WalkStrip(0, 880).walked);
    state->stripRect = { 290, 100, 670, 980 };
    state->selectedPhoto = 0;
    state->animRect = { 1, 2, 3, 4 };
    state->SelectMarkedPhoto();
    EXPECT_EQ(state->selectedPhoto, 0);
    EXPECT_EQ(state->animRect, (CRect { 1, 2, 3, 4 }));
}
