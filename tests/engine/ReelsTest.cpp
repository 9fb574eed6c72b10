// Several winners a press: how many each press draws, that none of them is drawn twice, that each
// participant still has the same chance to be among them, and where they go on the board.
#include "engine/Random.h"
#include "engine/Replay.h"
#include "tests/support/ModelFixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

const CSize Screen { 1920, 1080 };
const CSize Card { 380, 285 };

// A board of one prize of `slots` drawn `perPress` a press, over `participants` photos of the
// shapes given in turn.
std::unique_ptr<DrawState> Event(int participants, int slots, int perPress, bool repeat = false,
    const std::vector<CSize>& shapes = { { 4, 3 } })
{
    auto state = std::make_unique<DrawState>();
    state->stripWidth = StripWidthFor(Screen);
    state->stripRect = { 480 - state->stripWidth / 2, 100, 480 + state->stripWidth / 2, Screen.cy - 100 };
    state->buttonRect = { 1200, 300, 1400, 400 };
    state->allowRepeat = repeat;
    state->AddPrize("大奖", slots);
    state->prizePerPress[0] = perPress;
    for (int k = 0; k < participants; ++k) {
        const CSize shape = shapes[static_cast<size_t>(k) % shapes.size()];
        const CSize thumb = FitIntoCell(shape.cx, shape.cy, state->stripWidth, state->StripCellHeight());
        state->AddThumbnail(SolidImage(std::max(1, thumb.cx / 16), std::max(1, thumb.cy / 16), 0), "", "");
    }
    state->stripTotal = state->ComputeStripTotal();
    state->LayoutBoard(Screen, Card);
    state->stage = StageBoard;
    return state;
}

// One press as the operator makes it: space on the board, space to start, a hold at full speed,
// space to stop, and space once the winners are shown. What the ticks reported stopped.
std::vector<DrawnWinner> Press(DrawState& state, int hold = 10)
{
    std::vector<DrawnWinner> stopped;
    const EnlargePhoto enlarge = [](int) { return SolidImage(4, 3, 0); };
    const auto enlargeTo = [](int, CSize) { return SolidImage(4, 3, 0); };
    const auto tick = [&] {
        const TickReport report = state.AdvanceFrame(Screen, enlarge, enlargeTo);
        stopped.insert(stopped.end(), report.stopped.begin(), report.stopped.end());
    };
    state.PressSpace(Screen, Card);
    tick();
    state.PressSpace(Screen, Card);
    while (state.stage == StageAccelerate)
        tick();
    for (int i = 0; i < hold; ++i)
        tick();
    state.PressSpace(Screen, Card);
    for (int i = 0; i < 2000 && state.stage == StageDecelerate; ++i)
        tick();
    EXPECT_EQ(state.stage.load(), StageReveal);
    state.PressSpace(Screen, Card);
    return stopped;
}

} // namespace

TEST(SeveralWinners, EachPressDrawsWhatIsAskedWhatIsLeftAndWhatFits)
{
    const struct {
        const char* what;
        int participants, slots, perPress;
        std::vector<size_t> presses; // winners of each press in turn
    } cases[] = {
        { "a prize of 12, 5 a press", 30, 12, 5, { 5, 5, 2 } },
        { "fewer left in the pool than a press asks", 3, 12, 5, { 3 } },
        { "more asked than strips fit on the screen", 40, 20, 10, { 7, 7, 6 } },
        { "one a press, as always", 10, 3, 1, { 1, 1, 1 } },
    };
    for (const auto& c : cases) {
        SeedRandom(7);
        auto state = Event(c.participants, c.slots, c.perPress);
        std::set<int> everyone;
        int nextSlot = 0;
        for (size_t press = 0; press < c.presses.size(); ++press) {
            const std::vector<DrawnWinner> stopped = Press(*state);
            ASSERT_EQ(stopped.size(), c.presses[press]) << c.what << ", press " << press;
            for (const DrawnWinner& won : stopped) {
                // Distinct, into the first empty slots in the order their strips stopped, on the board.
                EXPECT_TRUE(everyone.insert(won.photo).second) << c.what << ": drawn twice: " << won.photo;
                EXPECT_EQ(won.prize, 0) << c.what;
                EXPECT_EQ(won.slot, nextSlot++) << c.what;
                EXPECT_EQ(state->prizeWinners[0][won.slot], won.photo) << c.what;
                EXPECT_EQ(state->photoStatus[won.photo], PhotoWon) << c.what;
            }
        }
        if (c.participants <= static_cast<int>(everyone.size())) {
            EXPECT_EQ(state->stripTotal, 0) << c.what;
        }
    }
}

TEST(SeveralWinners, EveryoneHasTheSameChanceToBeAmongThem)
{
    // Presses of 4 from 12 participants of every shape, the board cleared after each press so that
    // every press draws from the whole pool. No press shows anyone twice, and each participant is
    // among the four as often as the others, within the chi-square test's 0.1 % bound.
    const std::vector<CSize> shapes = { { 4, 3 }, { 3, 4 }, { 16, 9 }, { 1, 1 }, { 9, 16 }, { 5, 1 } };
    auto state = Event(12, 4, 4, true, shapes);
    SeedRandom(2026);
    std::mt19937 hand(11);
    std::uniform_int_distribution<int> hold(0, 40);
    std::vector<int> counts(12, 0);
    const int presses = 20000;
    for (int press = 0; press < presses; ++press) {
        const std::vector<DrawnWinner> stopped = Press(*state, hold(hand));
        ASSERT_EQ(stopped.size(), 4U);
        std::set<int> once;
        for (const DrawnWinner& won : stopped) {
            EXPECT_TRUE(once.insert(won.photo).second)
                << "press " << press << " shows " << won.photo << " twice";
            ++counts[static_cast<size_t>(won.photo)];
        }
        std::fill_n(state->prizeWinners[0].get(), 4, -1);
        state->LayoutBoard(Screen, Card);
    }
    // Drawing without repeats within a press makes the counts a little more even than independent
    // draws would, which this bound allows.
    EXPECT_LT(ChiSquare(counts), ChiSquareCritical(11)) << ::testing::PrintToString(counts);
}

TEST(SeveralWinners, TheStripsFitTheScreenAndTheRevealShowsEveryWinner)
{
    for (const CSize screen : { CSize { 1366, 768 }, CSize { 1920, 1080 }, CSize { 3840, 2160 } }) {
        const int fit = ReelsThatFit(screen);
        EXPECT_GE(fit, screen.cx >= 3840 ? 10 : 5) << screen.cx;
        auto state = Event(50, 20, 20);
        state->stripWidth = StripWidthFor(screen);
        // The button as the window sizes it: one cell of the sheet, twice as large at 2160 lines.
        const int scale = screen.cy > 1080 ? 2 : 1;
        state->buttonRect = { 0, 0, 320 * scale, 128 * scale };
        state->SetOutReels(screen, fit);
        const CRect& button = state->reelButtonRect;
        EXPECT_EQ(button.right, screen.cx - 60);
        for (size_t i = 0; i < state->reels.size(); ++i) {
            const CRect& r = state->reels[i].rect;
            // The frame reaches 45 pixels past the window and 35 above and below it, clear of the
            // button and above the background's foot; faces at least 13 % of the screen high.
            EXPECT_GE(r.left - 45, 0) << screen.cx;
            EXPECT_LE(r.right + 45, screen.cx) << screen.cx;
            EXPECT_GT(r.top - 35, button.bottom) << screen.cx;
            EXPECT_LE(r.bottom + 35, screen.cy - 100 * scale + 35) << screen.cx;
            EXPECT_GE(r.Width(), screen.cy * 13 / 100) << screen.cx;
            if (i > 0) {
                EXPECT_GE(r.left - 90, state->reels[i - 1].rect.right) << screen.cx;
            }
        }
        const std::vector<CRect> places = RevealPlaces(screen, fit);
        ASSERT_EQ(places.size(), static_cast<size_t>(fit));
        for (size_t i = 0; i < places.size(); ++i) {
            EXPECT_GE(places[i].left, 0);
            EXPECT_LE(places[i].right, screen.cx);
            EXPECT_LE(places[i].bottom, screen.cy - 100); // the restart hint keeps its line
            for (size_t j = 0; j < i; ++j)
                EXPECT_TRUE(places[i].left >= places[j].right || places[i].top >= places[j].bottom)
                    << i << " and " << j;
        }
    }
}

TEST(Withdrawal, DeleteTwiceEmptiesTheSlotAndKeepsThePersonOutAnythingElseCancels)
{
    auto state = Event(6, 3, 1, true);
    for (int k = 0; k < 3; ++k)
        state->prizeWinners[0][k] = k;
    state->LayoutBoard(Screen, Card);
    const EnlargePhoto enlarge = [](int) { return SolidImage(400, 300, 0); };
    const CRect slot = state->prizeSlotRects[0][1];
    const CPoint centre { (slot.left + slot.right) / 2, (slot.top + slot.bottom) / 2 };

    // Delete with no view open does nothing; with the view open it asks first.
    EXPECT_FALSE(state->PressDelete(Screen, Card));
    EXPECT_FALSE(state->withdrawArmed);
    state->ToggleBoardZoom(centre, Screen, enlarge);
    ASSERT_EQ(state->boardZoomActive, 1);
    EXPECT_FALSE(state->PressDelete(Screen, Card));
    EXPECT_TRUE(state->withdrawArmed);
    state->CancelWithdraw(); // another key
    EXPECT_FALSE(state->PressDelete(Screen, Card));
    EXPECT_EQ(state->prizeWinners[0][1], 1);

    const std::optional<DrawnWinner> withdrawn = state->PressDelete(Screen, Card);
    ASSERT_TRUE(withdrawn);
    EXPECT_EQ(*withdrawn, (DrawnWinner { 1, 0, 1 }));
    EXPECT_EQ(state->prizeWinners[0][1], -1);
    // Out of the pool although winners may win again; the next draw fills that slot.
    EXPECT_EQ(state->photoStatus[1], PhotoWithdrawn);
    EXPECT_EQ(state->boardZoomActive, 0);
    EXPECT_EQ(state->stripTotal, 5 * state->StripCellHeight());
    EXPECT_EQ(state->WinnerSlot(), 1);
    const std::vector<DrawnWinner> redrawn = Press(*state);
    ASSERT_EQ(redrawn.size(), 1U);
    EXPECT_EQ(redrawn[0].slot, 1);
    EXPECT_NE(redrawn[0].photo, 1);
}

TEST(Withdrawal, ARecordRestoresTheWithdrawalAndTheWinnerInTheirPlace)
{
    auto state = Event(6, 3, 1, true);
    const std::vector<RestoreFate> fates = state->RestoreWinners({
        { 0, 0, 4 }, { 0, 1, 2 }, { 0, 1, 2, true }, // withdrawn
        { 0, 1, 5 }, // drawn in their place
    });
    EXPECT_EQ(fates,
        (std::vector<RestoreFate> {
            RestoreFate::InSlot, RestoreFate::Withdrawn, RestoreFate::Withdrawal, RestoreFate::InSlot }));
    EXPECT_EQ(state->prizeWinners[0][0], 4);
    EXPECT_EQ(state->prizeWinners[0][1], 5);
    EXPECT_EQ(state->prizeWinners[0][2], -1);
    EXPECT_EQ(state->photoStatus[2], PhotoWithdrawn);
    EXPECT_EQ(state->photoStatus[4], PhotoInPool); // winners may win again
}

TEST(Withdrawal, ALineTakesItsPersonOffWhateverItsPrizeOrSlotSays)
{
    // Photo 2 won slot 2 of the prize (index 1), was withdrawn, and photo 5 won that slot in their
    // place; the withdrawal's line as a renamed prize, a hand edit or a sort left it.
    const struct {
        const char* what;
        std::vector<RecordedWin> lines;
        bool repeat;
    } cases[] = {
        { "as written", { { 0, 1, 2 }, { 0, 1, 2, true }, { 0, 1, 5 } }, false },
        { "its prize renamed", { { 0, 1, 2 }, { -1, 1, 2, true }, { 0, 1, 5 } }, false },
        { "a wrong slot", { { 0, 1, 2 }, { 0, 2, 2, true }, { 0, 1, 5 } }, false },
        { "no slot", { { 0, 1, 2 }, { 0, -1, 2, true }, { 0, 1, 5 } }, true },
        { "before the win, winners may win again", { { 0, 1, 2, true }, { 0, 1, 2 }, { 0, 1, 5 } }, true },
        { "sorted by name", { { 0, 1, 5 }, { 0, 1, 2 }, { 0, 1, 2, true } }, false },
        { "its win written twice", { { 0, 1, 2 }, { 0, 1, 2 }, { 0, 1, 2, true }, { 0, 1, 5 } }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto state = Event(6, 3, 1, c.repeat);
        state->RestoreWinners(c.lines);
        EXPECT_EQ(state->prizeWinners[0][1], 5);
        EXPECT_EQ(state->prizeWinners[0][0], -1);
        EXPECT_EQ(state->prizeWinners[0][2], -1);
        EXPECT_EQ(state->photoStatus[2], PhotoWithdrawn);
        EXPECT_EQ(state->stripTotal, (c.repeat ? 5 : 4) * state->StripCellHeight());
    }
    // Someone no line shows winning: nothing changes.
    auto state = Event(6, 3, 1);
    EXPECT_EQ(
        state->RestoreWinners({ { 0, 0, 3, true } }), std::vector<RestoreFate> { RestoreFate::NeverWon });
    EXPECT_EQ(state->photoStatus[3], PhotoInPool);
    EXPECT_EQ(state->prizeWinners[0][0], -1);
}

TEST(SeveralWinners, ADrawStartedWhileTheyFlyToTheirSlotsLeavesThemThereAndGoesOnAsOne)
{
    // Space pressed again the moment the winners of a press leave the reveal: they are in their
    // slots already, and the next press, of one, reveals and places its own winner.
    auto state = Event(10, 6, 5);
    const std::vector<DrawnWinner> first = Press(*state); // 5, and then at once:
    ASSERT_EQ(first.size(), 5U);
    ASSERT_FALSE(state->winnerViews.empty()); // still on their way
    const std::vector<DrawnWinner> second = Press(*state);
    ASSERT_EQ(second.size(), 1U);
    EXPECT_EQ(second[0].slot, 5);
    EXPECT_EQ(state->prizeWinners[0][5], second[0].photo);
    for (const DrawnWinner& won : first)
        EXPECT_EQ(state->prizeWinners[0][won.slot], won.photo);
}

TEST(SeededDraw, TheWinnersFollowFromTheSeedWhateverThePressTimingsAndTheFireworks)
{
    // A whole prize drawn one a press and three a press: the operator's holds at full speed and the
    // fireworks' own generator differ between the runs; the winners and their slots do not. Another
    // seed draws others.
    const auto evening = [](int perPress, const char* seed, unsigned hand) {
        auto state = Event(30, 12, perPress);
        state->drawRandom = CDrawRandom(CSha256::Of(seed));
        SeedRandom(hand);
        std::mt19937 operatorsHand(hand);
        std::uniform_int_distribution<int> hold(0, 90);
        std::vector<std::pair<int, int>> won;
        while (state->prizeWinners[0][11] < 0)
            for (const DrawnWinner& w : Press(*state, hold(operatorsHand)))
                won.emplace_back(w.photo, w.slot);
        return won;
    };
    for (const int perPress : { 1, 3 }) {
        const auto first = evening(perPress, "a", 1);
        ASSERT_EQ(first.size(), 12U) << perPress;
        EXPECT_EQ(evening(perPress, "a", 2), first) << perPress;
        EXPECT_EQ(evening(perPress, "a", 3), first) << perPress;
        EXPECT_NE(evening(perPress, "b", 1), first) << perPress;
    }
}

TEST(SeededDraw, TheRuleReplayedWithoutAStripDrawsWhomTheStripsDrew)
{
    // Whole prizes drawn on the strips, one or three a press, with repeats or without, one winner
    // withdrawn on the way: the replay from the seed and the events alone names every winner, and
    // where the generator stood after each.
    const struct {
        int perPress;
        bool repeat;
    } cases[] = { { 1, false }, { 3, false }, { 1, true }, { 3, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.perPress << (c.repeat ? " with repeats" : ""));
        const CSha256::Digest seed = CSha256::Of("replay");
        auto state = Event(25, 12, c.perPress, c.repeat);
        state->drawRandom = CDrawRandom(seed);
        CDrawReplay replay(25, c.repeat, seed);
        int presses = 0;
        while (state->prizeWinners[0][11] < 0 && presses < 40) {
            for (const DrawnWinner& won : Press(*state, 7 * presses % 50)) {
                EXPECT_EQ(replay.Draw(won.press), won.photo) << "press " << won.press;
                EXPECT_EQ(replay.Drawn(), won.drawn);
            }
            if (++presses == 2) {
                // The first winner is not in the room: their slot is drawn again, without them.
                const int gone = state->prizeWinners[0][0];
                state->prizeWinners[0][0] = -1;
                state->photoStatus[gone] = PhotoWithdrawn;
                state->stripTotal = state->ComputeStripTotal();
                state->LayoutBoard(Screen, Card);
                replay.Withdraw(gone);
            }
        }
        EXPECT_GE(state->prizeWinners[0][11], 0);
    }
}

TEST(PrizeScope, OnlyItsGroupsPeopleWinItAndEachAsOftenAsTheOthers)
{
    // 18 people in three groups; the prize is for groups A and C alone. One a press and four a press,
    // the board cleared after each: nobody of group B is ever drawn, and each of the twelve others as
    // often as the rest, within the chi-square test's 0.1 % bound.
    for (const int perPress : { 1, 4 }) {
        SCOPED_TRACE(perPress);
        auto state = Event(18, 4, perPress, true);
        for (int k = 0; k < 18; ++k)
            state->photoGroups[k] = std::string(1, static_cast<char>('A' + k % 3));
        state->prizeGroups[0] = { "A", "C" };
        state->LayoutBoard(Screen, Card);
        ASSERT_EQ(state->stripTotal, 12 * state->StripCellHeight());
        SeedRandom(7);
        std::mt19937 hand(5);
        std::uniform_int_distribution<int> hold(0, 40);
        std::vector<int> counts(18, 0);
        for (int press = 0; press < 24000 / perPress; ++press) {
            for (const DrawnWinner& won : Press(*state, hold(hand)))
                ++counts[static_cast<size_t>(won.photo)];
            std::fill_n(state->prizeWinners[0].get(), 4, -1);
            state->LayoutBoard(Screen, Card);
        }
        std::vector<int> eligible;
        for (int k = 0; k < 18; ++k)
            if (k % 3 == 1)
                EXPECT_EQ(counts[static_cast<size_t>(k)], 0) << k;
            else
                eligible.push_back(counts[static_cast<size_t>(k)]);
        EXPECT_LT(ChiSquare(eligible), ChiSquareCritical(11)) << ::testing::PrintToString(counts);
    }
}

TEST(PrizeScope, APrizeNobodyLeftMayWinIsPassedOverAndTheReplayDrawsTheSame)
{
    // The first prize, of two slots, is for group A, which has one person: once they have won, its
    // second slot stays empty and the next press draws the open prize from everyone. The replay with
    // each prize's groups names the same winners.
    const CSha256::Digest seed = CSha256::Of("scope");
    auto state = Event(6, 2, 1);
    state->AddPrize("二等奖", 2);
    for (int k = 0; k < 6; ++k)
        state->photoGroups[k] = k == 4 ? "A" : "B";
    state->prizeGroups[0] = { "A" };
    state->drawRandom = CDrawRandom(seed);
    state->LayoutBoard(Screen, Card);
    CDrawReplay replay(6, false, seed);
    const std::vector<char> onlyA = { 0, 0, 0, 0, 1, 0 };
    std::vector<DrawnWinner> won = Press(*state);
    ASSERT_EQ(won.size(), 1U);
    EXPECT_EQ(won[0].photo, 4);
    EXPECT_EQ(won[0].prize, 0);
    EXPECT_EQ(replay.Draw(won[0].press, onlyA), 4);
    EXPECT_EQ(state->currentPrize, 1);
    EXPECT_EQ(state->stripTotal, 5 * state->StripCellHeight());
    for (int slot = 0; slot < 2; ++slot) {
        won = Press(*state);
        ASSERT_EQ(won.size(), 1U);
        EXPECT_EQ(won[0].prize, 1);
        EXPECT_EQ(won[0].slot, slot);
        EXPECT_EQ(replay.Draw(won[0].press), won[0].photo);
    }
    EXPECT_EQ(state->prizeWinners[0][1], -1);
}
