// What lies in the strip's window at a scroll position, and the photo under the marker: no canvas.
#include "tests/support/ModelFixtures.h"

#include <gtest/gtest.h>

TEST(WalkStrip, PiecesAndThePhotoUnderTheMarkerAcrossOffsetsAndBoundaries)
{
    // Cells 380 x 285 whatever the photo: a 4:3 photo fills its cell, a 3:4 one stands 213 wide in
    // the middle of it, a 16:9 one lies 213 high across it.
    const CSize landscape { 400, 300 }, portrait { 300, 400 }, wide { 1600, 900 };
    const CRect portraitCell { 83, 0, 296, 285 }, wideCell { 0, 36, 380, 249 };
    const std::vector<CSize> three { landscape, portrait, wide };
    const auto at = [](const CRect& r, int top) {
        return CRect { r.left, r.top + top, r.right, r.bottom + top };
    };
    const int Won = PhotoWon;
    const struct {
        const char* name;
        std::vector<CSize> photos;
        std::vector<int> statuses; // all in the pool when empty
        int offset, d;
        std::vector<StripPiece> pieces; // photo, the cell's first row shown, window row, rows
        int marked;
        CRect markedRect;
    } cases[] = {
        { "a cell boundary on the marker line: the upper cell", three, {}, 130, 880,
            { { 0, 130, 0, 155 }, { 1, 0, 155, 285 }, { 2, 0, 440, 285 }, { 0, 0, 725, 155 } }, 1,
            at(portraitCell, 155) },
        { "one row on: the next cell", three, {}, 131, 880,
            { { 0, 131, 0, 154 }, { 1, 0, 154, 285 }, { 2, 0, 439, 285 }, { 0, 0, 724, 156 } }, 2,
            at(wideCell, 439) },
        { "beyond one turn", three, {}, 131 + 855, 880,
            { { 0, 131, 0, 154 }, { 1, 0, 154, 285 }, { 2, 0, 439, 285 }, { 0, 0, 724, 156 } }, 2,
            at(wideCell, 439) },
        { "the window wraps round the end of the column", three, {}, 854, 880,
            { { 2, 284, 0, 1 }, { 0, 0, 1, 285 }, { 1, 0, 286, 285 }, { 2, 0, 571, 285 }, { 0, 0, 856, 24 } },
            1, at(portraitCell, 286) },
        { "200 rows of the top cell show in a 400-row window: it is chosen", three, {}, 85, 400,
            { { 0, 85, 0, 200 }, { 1, 0, 200, 200 } }, 0, { 0, 0, 380, 200 } },
        { "199 rows show: the next one, clipped to the window", three, {}, 86, 400,
            { { 0, 86, 0, 199 }, { 1, 0, 199, 201 } }, 1, { 83, 199, 296, 400 } },
        { "a column shorter than the window repeats", { portrait }, {}, 0, 880,
            { { 0, 0, 0, 285 }, { 0, 0, 285, 285 }, { 0, 0, 570, 285 }, { 0, 0, 855, 25 } }, 0,
            at(portraitCell, 285) },
        { "a winner out of the pool is skipped", three, { 1, Won, 1 }, 1, 880,
            { { 0, 1, 0, 284 }, { 2, 0, 284, 285 }, { 0, 0, 569, 285 }, { 2, 0, 854, 26 } }, 2,
            at(wideCell, 284) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = std::make_unique<DrawState>();
        state->stripWidth = 380;
        for (CSize photo : c.photos)
            state->AddThumbnail(SolidImage(photo.cx, photo.cy, 0), "", "");
        for (size_t k = 0; k < c.statuses.size(); ++k)
            state->photoStatus[k] = c.statuses[k];
        state->stripTotal = state->ComputeStripTotal();
        const StripWalk walk = state->WalkStrip(c.offset, c.d);
        EXPECT_TRUE(walk.walked);
        EXPECT_EQ(walk.pieces, c.pieces);
        EXPECT_EQ(walk.marked, c.marked);
        EXPECT_EQ(walk.markedRect, c.markedRect);
    }
}

TEST(PhotoInCell, EveryShapeFittedWholeAndCentredNoneVanishing)
{
    const struct {
        CSize photo;
        CRect inCell;
    } cases[] = {
        { { 380, 285 }, { 0, 0, 380, 285 } }, // 4:3 fills the cell, as before
        { { 4000, 3000 }, { 0, 0, 380, 285 } }, { { 3000, 4000 }, { 83, 0, 296, 285 } },
        { { 1920, 1080 }, { 0, 36, 380, 249 } },
        { { 20000, 40 }, { 0, 142, 380, 143 } }, // a panorama: a line one pixel high
        { { 40, 8000 }, { 189, 0, 190, 285 } }, // a long screenshot: a column one pixel wide
        { { 8, 6 }, { 0, 0, 380, 285 } }, // small photos grow to the cell
    };
    auto state = std::make_unique<DrawState>();
    state->stripWidth = 380;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.photo.cx << " x " << c.photo.cy);
        state->FreeThumbnails();
        state->AddThumbnail(SolidImage(c.photo.cx, c.photo.cy, 0), "", "");
        EXPECT_EQ(state->PhotoInCell(0), c.inCell);
        // A thumbnail made at its fitted size fits to itself.
        const CSize fit = FitIntoCell(c.photo.cx, c.photo.cy, 380, 285);
        EXPECT_EQ(FitIntoCell(fit.cx, fit.cy, 380, 285), fit);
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

// On every screen shape from 4:3 to 32:9 the photo under the marker shows whole in its own aspect:
// a 4:3 photo fills its cell at every scroll position, never cut by the strip's window.
TEST(StripWidthFor, ThePhotoUnderTheMarkerIsNeverCutFromFourThirdsToThirtyTwoNinths)
{
    const struct {
        CSize screen;
        int width; // the strip's width; at 16:9 and 16:10 as it always was
    } cases[] = {
        { { 1024, 768 }, 156 },
        { { 1366, 768 }, 241 },
        { { 1920, 1080 }, 380 },
        { { 1920, 1200 }, 380 },
        { { 3840, 2160 }, 860 },
        { { 2560, 1080 }, 540 },
        { { 3440, 1440 }, 760 },
        { { 3840, 1080 }, 586 },
        { { 5120, 1440 }, 826 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.cx) + " x " + std::to_string(c.screen.cy));
        DrawState state;
        state.stripWidth = StripWidthFor(c.screen);
        EXPECT_EQ(state.stripWidth, c.width);
        const int window = c.screen.cy - 200;
        EXPECT_LE(2 * state.StripCellHeight(), window);
        for (int k = 0; k < 3; ++k)
            state.AddThumbnail(SolidImage(state.stripWidth, state.StripCellHeight(), 0), "", "");
        state.stripTotal = state.ComputeStripTotal();
        for (int offset = 0; offset < state.stripTotal; offset += 7) {
            const StripWalk walk = state.WalkStrip(offset, window);
            ASSERT_GE(walk.marked, 0);
            EXPECT_EQ(walk.markedRect.Height(), state.StripCellHeight()) << offset;
        }
    }
}
