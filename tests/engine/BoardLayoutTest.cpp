// The board's layout: rows, cells, slot rectangles and the prize to draw next.
#include "tests/support/ModelFixtures.h"

#include <gtest/gtest.h>

namespace {

// The worked example: a 1920 x 1080 screen, a 380 x 285 card, prizes of 1, 3 and 5 slots.
struct Board {
    Board()
    {
        SetThumbnails(dlg, { { 380, 285 } });
        SetPrizes(dlg, { 1, 3, 5 });
    }
    void LayoutBoard() { dlg.LayoutBoard({ 1920, 1080 }, { 380, 285 }); }
    DrawState dlg;
};

} // namespace

TEST(LayoutBoard, RowsAndCellsOfTheWorkedExample)
{
    Board b;
    b.LayoutBoard();
    EXPECT_EQ(b.dlg.boardRowHeight, 273);
    // Cells 1355, 445 and 263 wide from x0 455; rows at 50, 343 and 636. A 380 x 285 picture in a
    // 1355-wide cell is limited by the row height: 364 x 273.
    EXPECT_EQ(b.dlg.prizeSlotRects[0][0], (CRect { 950, 50, 1314, 323 }));
    EXPECT_EQ(b.dlg.prizeSlotRects[1][0], (CRect { 495, 343, 859, 616 }));
    EXPECT_EQ(b.dlg.prizeSlotRects[1][1].left, 455 + 455 + 40);
    EXPECT_EQ(b.dlg.prizeSlotRects[2][0], (CRect { 455, 674, 718, 871 }));
    EXPECT_EQ(b.dlg.prizeSlotRects[2][4].right, 455 + 4 * 273 + 263);
    EXPECT_EQ(b.dlg.currentPrize, 0);
    EXPECT_EQ(b.dlg.currentPrizeName, "P0");
}

TEST(LayoutBoard, AWonSlotTakesItsWinnersShapeAndTheCurrentPrizeMovesOn)
{
    // An empty slot has the placeholder's shape: 300 x 400 in the 3-slot row's 445 x 273 cell is
    // 204 x 273. Won by a 380 x 285 thumbnail it becomes 364 x 273 (495, 343, 859, 616); in the
    // 5-slot row's 263-wide cell, 263 x 197 (455, 674, 718, 871).
    Board b;
    b.dlg.LayoutBoard({ 1920, 1080 }, { 300, 400 });
    EXPECT_EQ(b.dlg.prizeSlotRects[1][0], (CRect { 575, 343, 779, 616 }));
    b.dlg.prizeWinners[0][0] = 0;
    b.dlg.prizeWinners[1][0] = 0;
    b.dlg.prizeWinners[2][0] = 0;
    b.dlg.LayoutBoard({ 1920, 1080 }, { 300, 400 });
    EXPECT_EQ(b.dlg.prizeSlotRects[1][0], (CRect { 495, 343, 859, 616 }));
    EXPECT_EQ(b.dlg.prizeSlotRects[2][0], (CRect { 455, 674, 718, 871 }));
    EXPECT_EQ(b.dlg.prizeSlotRects[1][1], (CRect { 1030, 343, 1234, 616 }));
    EXPECT_EQ(b.dlg.currentPrize, 1);
    EXPECT_EQ(b.dlg.currentPrizeName, "P1");

    for (int i = 0; i < 3; ++i)
        std::fill_n(b.dlg.prizeWinners[i].get(), b.dlg.prizeSlots[i], 0);
    b.LayoutBoard();
    EXPECT_EQ(b.dlg.currentPrize, -1);
    EXPECT_TRUE(b.dlg.currentPrizeName.empty());
}

TEST(LayoutBoard, NoPrizesLeavesTheRowHeight)
{
    Board b;
    b.dlg.prizeCount = 0;
    b.dlg.boardRowHeight = 77;
    b.dlg.currentPrize = 2;
    b.dlg.currentPrizeName = "x";
    b.LayoutBoard();
    EXPECT_EQ(b.dlg.currentPrize, -1);
    EXPECT_TRUE(b.dlg.currentPrizeName.empty());
    EXPECT_EQ(b.dlg.boardRowHeight, 77);
}

TEST(LayoutBoard, DegenerateBoardsNeverDivideByZero)
{
    const struct {
        const char* name;
        int width, height, slots;
        CSize placeholder, thumb;
    } cases[] = {
        { "cells of width 0 or less", 1920, 1080, 2000, { 380, 285 }, { 380, 285 } },
        { "rows of height 0 or less", 1920, 150, 3, { 380, 285 }, { 380, 285 } },
        { "a picture of height 0", 1920, 1080, 3, { 380, 0 }, { 380, 0 } },
        { "a picture of width 0, low rows", 1920, 100, 3, { 0, 0 }, { 380, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawState dlg;
        SetThumbnails(dlg, { c.thumb });
        SetPrizes(dlg, { c.slots, 2 });
        dlg.prizeWinners[1][0] = 0;
        dlg.LayoutBoard({ c.width, c.height }, c.placeholder);
        EXPECT_EQ(dlg.currentPrize, 0);
        // Every slot a rectangle, however small: none turned inside out.
        for (int i = 0; i < dlg.prizeCount; ++i)
            for (int j = 0; j < dlg.prizeSlots[i]; ++j) {
                const CRect& r = dlg.prizeSlotRects[i][j];
                ASSERT_LE(r.left, r.right) << i << ", " << j;
                ASSERT_LE(r.top, r.bottom) << i << ", " << j;
            }
    }
}

TEST(LayoutBoard, BigPrizesShowEverySlotAndEveryRowStaysOnScreen)
{
    // A prize of `slots` alone, and beside two small ones, at the two common laptop and projector
    // sizes: every row as high as the others, every slot drawn, none overlapping another or
    // leaving its row, every row on the screen.
    for (const CSize screen : { CSize { 1366, 768 }, CSize { 1920, 1080 } })
        for (const int slots : { 1, 30, 125, 500 })
            for (const bool beside : { false, true }) {
                DrawState board;
                board.AddPrize("大奖", slots);
                if (beside) {
                    board.AddPrize("一等奖", 1);
                    board.AddPrize("二等奖", 3);
                }
                board.LayoutBoard(screen, { 380, 285 });
                const CString what = std::to_string(screen.cx) + " wide, " + std::to_string(slots) + " slots"
                    + (beside ? " beside two small prizes" : "");
                EXPECT_EQ(board.boardRowHeight, (screen.cy - 200) / board.prizeCount - 20) << what;
                for (int i = 0; i < board.prizeCount; ++i) {
                    const int top = board.prizeRowTops[i], bottom = top + board.boardRowHeight;
                    EXPECT_EQ(top, 50 + i * (board.boardRowHeight + 20)) << what;
                    EXPECT_LE(bottom, screen.cy - 150) << what << ": row " << i;
                    for (int j = 0; j < board.prizeSlots[i]; ++j) {
                        const CRect& r = board.prizeSlotRects[i][j];
                        EXPECT_GT(r.Width(), 0) << what << ": row " << i << " slot " << j;
                        EXPECT_GT(r.Height(), 0) << what << ": row " << i << " slot " << j;
                        EXPECT_GE(r.top, top) << what;
                        EXPECT_LE(r.bottom, bottom) << what;
                        EXPECT_GE(r.left, (screen.cx - 100) / 4) << what;
                        EXPECT_LE(r.right, screen.cx - 50) << what;
                        if (j > 0) {
                            const CRect& before = board.prizeSlotRects[i][j - 1];
                            EXPECT_TRUE(r.top > before.top || r.left >= before.right)
                                << what << ": slot " << j;
                        }
                    }
                }
            }
}

TEST(LayoutBoard, ARowKeepsItsSingleLineWhileItsSlotsShowAFace)
{
    // Beside prizes of 1 and 3 on a 1920 x 1080 board: one line, cells as wide as the row divided
    // among them, while a slot on it is at least 20 pixels each way (30 slots: 35 x 26); only below
    // that the row wraps (60 slots would be 12 x 9). A row of 500 leaves the others as they are.
    for (const int slots : { 5, 10, 30, 60, 500 }) {
        SCOPED_TRACE(slots);
        DrawState board;
        board.AddPrize("a", 1);
        board.AddPrize("b", 3);
        board.AddPrize("c", slots);
        board.LayoutBoard({ 1920, 1080 }, { 380, 285 });
        EXPECT_EQ(board.boardRowHeight, 273);
        EXPECT_EQ(board.prizeSlotRects[0][0], (CRect { 950, 50, 1314, 323 }));
        EXPECT_EQ(board.prizeSlotRects[1][0], (CRect { 495, 343, 859, 616 }));
        const int cell = 1365 / slots - 10;
        const bool oneLine = slots <= 30;
        EXPECT_EQ(board.prizeSlotRects[2][slots - 1].top > board.prizeSlotRects[2][0].top, !oneLine);
        for (int j = 0; oneLine && j < slots; ++j)
            EXPECT_EQ(
                board.prizeSlotRects[2][j].left, 455 + j * (cell + 10) + (cell - std::min(cell, 364)) / 2);
    }
}
