// Whole draws stepped by AdvanceFrame and the input rules alone: no window, canvas or skins.
#include "engine/Random.h"
#include "tests/support/ModelFixtures.h"

#include <gtest/gtest.h>

namespace {

constexpr CSize Client = LoadedClient;
constexpr CSize Placeholder = LoadedPlaceholder;

// The enlarged photo a decoder would give, by FitEnlarged, for a 4000 x 3000 file.
CImage Enlarge(int) { return SolidImage(1173, 880, RGB(200, 0, 0)); }

int TicksWhile(DrawState& state, int stage)
{
    int ticks = 0;
    while (state.stage == stage && ticks < 1000) {
        state.AdvanceFrame(Client, Enlarge);
        ++ticks;
    }
    return ticks;
}

} // namespace

TEST(AdvanceFrame, AWholeDrawFromTheBoardIntoTheSlot)
{
    auto state = LoadedEvent({ 1, 1 });
    SeedRandom(3);
    state->AdvanceFrame(Client, Enlarge); // the first board tick meets the start-up target
    EXPECT_EQ(state->selectedPhoto, PhotoBackInSlot);

    state->PressSpace(Client, Placeholder);
    ASSERT_EQ(state->stage.load(), StageReady);
    EXPECT_EQ(state->currentPrize, 0);
    state->AdvanceFrame(Client, Enlarge);
    EXPECT_EQ(state->stripSpeed, 0.5);
    EXPECT_EQ(state->selectedPhoto, state->WalkStrip(state->stripOffset, 880).marked);

    state->PressSpace(Client, Placeholder);
    EXPECT_EQ(TicksWhile(*state, StageAccelerate), 56);
    state->AdvanceFrame(Client, Enlarge);
    state->PressSpace(Client, Placeholder);
    ASSERT_EQ(state->stage.load(), StageDecelerate);
    EXPECT_EQ(state->particles[0].y, 1060); // launched from the bottom centre
    const int total = state->stripTotal;
    int ticks = 0;
    while (state->stopTicks < 18 && ticks < 1000) {
        state->AdvanceFrame(Client, Enlarge);
        ++ticks;
    }
    EXPECT_EQ(ticks, 175);
    // The winner is the photo under the marker where the strip stands still; its place in the
    // strip is where the reveal starts from.
    const StripWalk walk = state->WalkStrip(state->stripOffset, 880);
    state->AdvanceFrame(Client, Enlarge);
    ASSERT_EQ(state->stage.load(), StageReveal);
    const int winner = state->selectedPhoto;
    EXPECT_EQ(winner, walk.marked);
    const CRect& r = walk.markedRect;
    EXPECT_EQ(state->animRect, (CRect { 290 + r.left, 100 + r.top, 290 + r.right, 100 + r.bottom }));
    EXPECT_EQ(state->photoStatus[winner], PhotoWon);
    EXPECT_EQ(state->stripTotal, total - 285);
    EXPECT_EQ(state->revealRect, (CRect { 374, 100, 1547, 980 }));
    ASSERT_NE(state->zoomImage, nullptr);

    for (int i = 0; i < 120; ++i)
        state->AdvanceFrame(Client, Enlarge);
    EXPECT_EQ(state->revealTicks, RevealHintTicks);
    EXPECT_LE(std::abs(state->animRect.left - 374), 4);
    EXPECT_LE(std::abs(state->animRect.bottom - 980), 4);

    state->PressSpace(Client, Placeholder);
    EXPECT_EQ(state->stage.load(), StageBoard);
    EXPECT_EQ(state->prizeWinners[0][0], winner);
    EXPECT_EQ(state->slotTargetRect, state->prizeSlotRects[0][0]);
    EXPECT_EQ(state->currentPrize, 1);
    for (int i = 0; i < 20; ++i)
        state->AdvanceFrame(Client, Enlarge);
    EXPECT_EQ(state->zoomImage, nullptr);
    EXPECT_EQ(state->animRect, state->slotTargetRect);
    EXPECT_EQ(state->selectedPhoto, PhotoBackInSlot);
}

TEST(AdvanceFrame, DrawsUntilThePoolIsEmptyEachPhotoWinningOnce)
{
    auto state = LoadedEvent({ 1, 1 });
    SeedRandom(11);
    std::vector<int> winners;
    for (int draw = 0; draw < 4; ++draw) {
        SCOPED_TRACE(draw);
        state->PressSpace(Client, Placeholder);
        if (draw == 3) {
            EXPECT_EQ(state->stage.load(), StageBoard); // nobody is left to draw
            break;
        }
        state->PressSpace(Client, Placeholder);
        TicksWhile(*state, StageAccelerate);
        state->PressSpace(Client, Placeholder);
        TicksWhile(*state, StageDecelerate);
        ASSERT_EQ(state->stage.load(), StageReveal);
        winners.push_back(state->selectedPhoto);
        state->PressSpace(Client, Placeholder);
        for (int i = 0; i < 20; ++i)
            state->AdvanceFrame(Client, Enlarge);
    }
    std::sort(winners.begin(), winners.end());
    EXPECT_EQ(winners, (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(state->stripTotal, 0);
    // Two prizes of one slot: the third winner has no slot left and is not placed.
    EXPECT_EQ(state->currentPrize, -1);
    EXPECT_TRUE(state->currentPrizeName.empty());
}

TEST(AdvanceFrame, AWinnerWithoutAnEnlargedPhotoLeavesThePoolAllTheSame)
{
    auto state = LoadedEvent({ 1 });
    state->PressSpace(Client, Placeholder);
    state->stage = StageDecelerate;
    state->stripSpeed = 0.9;
    state->stopTicks = 18;
    state->AdvanceFrame(Client, [](int) { return CImage(); });
    EXPECT_EQ(state->stage.load(), StageReveal);
    EXPECT_EQ(state->zoomImage, nullptr);
    EXPECT_EQ(state->photoStatus[state->selectedPhoto], PhotoWon);
    EXPECT_EQ(state->stripTotal, 2 * 285);
    // The reveal still has a place to grow to: the thumbnail's shape fitted to the screen.
    EXPECT_EQ(state->revealRect.Height(), 880);
}

TEST(AdvanceFrame, TheStripIsWalkedBeforeItMovesSoTheWinnerIsThePhotoTheFrameShowed)
{
    // At speed the tick's walk and its motion step disagree about who is under the marker whenever
    // a cell boundary passes it: the selection must be the walk at the offset the frame was painted
    // at, never the one after the step.
    auto state = LoadedEvent({ 1, 1 });
    SeedRandom(9);
    state->PressSpace(Client, Placeholder);
    state->PressSpace(Client, Placeholder);
    int differing = 0;
    for (int tick = 0; tick < 200; ++tick) {
        const int shown = state->stripOffset;
        state->AdvanceFrame(Client, Enlarge);
        ASSERT_EQ(state->selectedPhoto, state->WalkStrip(shown, 880).marked) << "tick " << tick;
        differing += state->WalkStrip(state->stripOffset, 880).marked != state->selectedPhoto;
    }
    EXPECT_GT(differing, 20); // the check above could tell the two orders apart
}
