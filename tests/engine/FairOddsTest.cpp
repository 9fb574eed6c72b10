// Every participant in the pool has the same chance, whatever the shape of their photo: many whole
// draws through the draw's rules, as the space bar and the frame tick run them, with a chi-square
// test of the win counts against equal chance.
#include "engine/Random.h"
#include "tests/support/ModelFixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

// A pool on a screen of `client`: the photos' shapes in turn, thumbnails as the loader makes them.
std::unique_ptr<DrawState> Pool(CSize client, int participants, const std::vector<CSize>& shapes)
{
    auto state = std::make_unique<DrawState>();
    state->stripWidth = client.cx / 4 - 100;
    state->stripRect = { client.cx / 4 - state->stripWidth / 2, 100, client.cx / 4 + state->stripWidth / 2,
        client.cy - 100 };
    state->allowRepeat = true; // every draw from the whole pool
    for (int k = 0; k < participants; ++k) {
        const CSize shape = shapes[static_cast<size_t>(k) % shapes.size()];
        const CSize thumb = FitIntoCell(shape.cx, shape.cy, state->stripWidth, state->StripCellHeight());
        // Thumbnails a few pixels large: the walk needs only their shape.
        state->AddThumbnail(SolidImage(std::max(1, thumb.cx / 16), std::max(1, thumb.cy / 16), 0), "", "");
    }
    state->stripTotal = state->ComputeStripTotal();
    state->stage = StageBoard;
    return state;
}

// The winners of `draws` whole draws, in turn: space on the board (or, as without prizes, the frame
// tick going on to the strip by itself), space to start, a hold of a few random ticks at full speed,
// space to stop, and space once the winner is known.
std::vector<int> DrawWinners(
    DrawState& state, CSize client, int draws, unsigned seed, bool spaceOnBoard = true)
{
    const EnlargePhoto enlarge = [](int) { return SolidImage(4, 3, 0); };
    const auto tick = [&] { state.AdvanceFrame(client, enlarge); };
    SeedRandom(seed);
    std::mt19937 operatorsHand(seed);
    std::uniform_int_distribution<int> hold(0, 60);
    std::vector<int> winners;
    for (int draw = 0; draw < draws; ++draw) {
        if (spaceOnBoard)
            state.PressSpace(client, {});
        tick();
        state.PressSpace(client, {});
        while (state.stage == StageAccelerate)
            tick();
        for (int i = hold(operatorsHand); i > 0; --i)
            tick();
        state.PressSpace(client, {});
        while (state.stage == StageDecelerate)
            tick();
        EXPECT_EQ(state.stage.load(), StageReveal);
        winners.push_back(state.selectedPhoto);
        state.PressSpace(client, {});
    }
    return winners;
}

std::vector<int> CountWins(DrawState& state, CSize client, int draws, unsigned seed)
{
    std::vector<int> wins(static_cast<size_t>(state.thumbCount));
    for (int winner : DrawWinners(state, client, draws, seed))
        ++wins[static_cast<size_t>(winner)];
    return wins;
}

} // namespace

TEST(FairOdds, EveryShapeOfPhotoWinsAsOftenAsAnyOther)
{
    // 80 participants at 1920 x 1080 make a column of 22800 pixels, where one draw of the run-time's
    // 15-bit generator modulo the column would favour the first 9968 positions.
    const CSize client { 1920, 1080 };
    const std::vector<CSize> shapes
        = { { 4000, 3000 }, { 3000, 4000 }, { 1920, 1080 }, { 20000, 40 }, { 40, 8000 } };
    auto state = Pool(client, 80, shapes);
    const std::vector<int> wins = CountWins(*state, client, 80 * 40, 2026);
    EXPECT_LT(ChiSquare(wins), ChiSquareCritical(79));
    // By shape, too: the five shapes alternate through the pool.
    std::vector<int> byShape(shapes.size());
    for (size_t k = 0; k < wins.size(); ++k)
        byShape[k % shapes.size()] += wins[k];
    EXPECT_LT(ChiSquare(byShape), ChiSquareCritical(4));
}

TEST(FairOdds, LateParticipantsOfAHundredThousandWinAsOftenAsEarlyOnes)
{
    // As many as a list may bring: the photos the draw holds, then name cards.
    const CSize client { 1920, 1080 };
    auto state = Pool(client, MaxPhotos, { { 4000, 3000 }, { 3000, 4000 }, { 1920, 1080 } });
    const CSize card = FitIntoCell(3, 2, state->stripWidth, state->StripCellHeight());
    for (int k = MaxPhotos; k < MaxParticipants; ++k)
        state->AddThumbnail(CThumbnail::Outline(card.cx, card.cy), "", "");
    state->stripTotal = state->ComputeStripTotal();
    const std::vector<int> wins = CountWins(*state, client, 2000, 7);
    std::vector<int> byTenth(10);
    for (size_t k = 0; k < wins.size(); ++k)
        byTenth[k * 10 / wins.size()] += wins[k];
    EXPECT_LT(ChiSquare(byTenth), ChiSquareCritical(9));
}

TEST(FairOdds, TheStartIsEquallyLikelyAnywhereOnTheColumn)
{
    // A column of 22800 pixels: no part of it may be favoured by the remainder of a 15-bit draw.
    const CSize client { 1920, 1080 };
    auto state = Pool(client, 80, { { 4000, 3000 } });
    ASSERT_EQ(state->stripTotal, 22800);
    SeedRandom(5);
    std::vector<int> byTwentieth(20);
    for (int i = 0; i < 20000; ++i) {
        state->stage = StageBoard;
        state->PressSpace(client, {});
        ++byTwentieth[static_cast<size_t>(state->stripOffset) * 20 / 22800];
    }
    EXPECT_LT(ChiSquare(byTwentieth), ChiSquareCritical(19));
}

TEST(FairOdds, DrawsWithoutPrizesAreNotTiedToTheLastWinner)
{
    // Without a prize line the strip comes straight back after each reveal: the next winner must not
    // be the last one plus a run the operator's hold barely changes.
    const CSize client { 1920, 1080 };
    auto state = Pool(client, 80, { { 4000, 3000 } });
    const std::vector<int> winners = DrawWinners(*state, client, 80 * 30, 31, false);
    std::vector<int> steps(80);
    for (size_t i = 1; i < winners.size(); ++i)
        ++steps[static_cast<size_t>((winners[i] - winners[i - 1] + 80) % 80)];
    EXPECT_LT(ChiSquare(steps), ChiSquareCritical(79));
}
