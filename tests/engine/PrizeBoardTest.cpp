// The prize board's rules on the model: the winner into the first empty slot, and the flight there.
#include "tests/support/ModelFixtures.h"

#include <gtest/gtest.h>

namespace {

const CSize Screen { 1920, 1080 };
const CSize Card { 380, 285 };

// Three prizes of 1, 3 and 5 slots on a 1920 x 1080 screen; four photos, the last one portrait.
struct Board {
    Board()
    {
        SetThumbnails(dlg, { { 380, 285 }, { 380, 285 }, { 380, 285 }, { 213, 285 } });
        SetPrizes(dlg, { 1, 3, 5 });
        dlg.LayoutBoard(Screen, Card);
        dlg.stage = StageBoard;
    }
    void Win(int prize, int slot, int photo)
    {
        dlg.prizeWinners[prize][slot] = photo;
        dlg.LayoutBoard(Screen, Card);
    }
    DrawState dlg;
};

} // namespace

TEST(BoardFlight, EdgesCloseInByHalvesAndSnapWithinTenPixels)
{
    Board b;
    b.dlg.slotTargetRect = { 495, 343, 859, 616 };
    b.dlg.animRect = { 100, 343, 859, 616 };
    b.dlg.zoomImage = std::make_unique<CImage>(SolidImage(10, 10, 0));
    b.dlg.selectedPhoto = 0;
    std::vector<int> lefts;
    for (int i = 0; i < 20 && b.dlg.zoomImage; ++i) {
        b.dlg.AdvanceFrame(Screen, {});
        lefts.push_back(b.dlg.animRect.left);
    }
    const std::vector<int> expected = { 297, 396, 445, 470, 482, 495 };
    EXPECT_EQ(lefts, expected);
    EXPECT_EQ(b.dlg.selectedPhoto, PhotoBackInSlot);
}

TEST(PlaceWinner, FirstEmptySlotOfTheCurrentPrize)
{
    Board b;
    b.Win(0, 0, 2);
    EXPECT_EQ(b.dlg.currentPrize, 1);
    b.dlg.selectedPhoto = 3;
    b.dlg.stage = StageReveal;
    b.dlg.PressSpace(Screen, Card);
    EXPECT_EQ(b.dlg.stage.load(), StageBoard);
    EXPECT_EQ(b.dlg.prizeWinners[1][0], 3);
    // The photo flies onto the slot, laid out again in the winner's shape.
    EXPECT_EQ(b.dlg.slotTargetRect, b.dlg.prizeSlotRects[1][0]);

    // With every slot full nothing is placed and the target stays.
    for (int i = 0; i < 3; ++i)
        std::fill_n(b.dlg.prizeWinners[i].get(), b.dlg.prizeSlots[i], 0);
    b.dlg.LayoutBoard(Screen, Card);
    const CRect target = b.dlg.slotTargetRect;
    b.dlg.selectedPhoto = 1;
    b.dlg.stage = StageReveal;
    b.dlg.PressSpace(Screen, Card);
    EXPECT_EQ(b.dlg.stage.load(), StageBoard);
    EXPECT_EQ(b.dlg.slotTargetRect, target);
}
