// The stage machine's input: the space bar, the button with its looks, the hand cursor, clicks.
#include "engine/Random.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// A loaded draw on a fake screen: a pool of three photos and one prize with two slots.
struct Draw {
    // Fills in by hand the state these tests need, without loading an event. The prizes are set
    // before LayoutBoard lays them out, and the stage comes last, so a test starts on the board
    // with the pool ready.
    Draw()
    {
        dlg.draw.buttonRect = { 1180, 310, 1380, 410 };
        dlg.draw.stripWidth = 380;
        dlg.draw.stripRect = { 290, 100, 670, 980 };
        dlg.m_skins.m_imgUnknown = SolidImage(380, 285, 0);
        SetThumbnails(dlg.draw, { { 380, 285 }, { 380, 506 }, { 380, 100 } });
        SetPrizes(dlg.draw, { 2 });
        dlg.LayoutBoard();
        dlg.draw.stage = StageBoard;
    }
    // Declared before dlg, which is built with a reference to it: members are built in this order
    // and destroyed in reverse.
    CFakeHost host;
    CVantorDlg dlg { host };
};

// Inside buttonRect, with x 1200 between 1180 and 1380 and y 350 between 310 and 410. OffButton
// lies outside it on both axes.
const CPoint OnButton { 1200, 350 };
const CPoint OffButton { 100, 100 };

} // namespace

TEST(SpaceBar, MovesTheDrawOnlyFromItsWaitingStages)
{
    const struct {
        int before, stripTotal, after;
    } cases[] = {
        { StageBoard, 0, StageBoard }, // empty pool: nothing to draw
        { StageBoard, 300, StageReady },
        { StageReady, 300, StageAccelerate },
        { StageAccelerate, 300, StageAccelerate },
        { StageFullSpeed, 300, StageDecelerate },
        { StageDecelerate, 300, StageDecelerate },
        { StageReveal, 300, StageBoard },
        { StageScan, 300, StageScan },
        { StageLoad, 300, StageLoad },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        Draw d;
        d.dlg.draw.stage = c.before;
        // Replaces the total that came from the constructor's thumbnails, so one row can have an
        // empty pool.
        d.dlg.draw.stripTotal = c.stripTotal;
        d.dlg.OnKeyDown(VK_SPACE, 1, 0);
        EXPECT_EQ(d.dlg.draw.stage.load(), c.after);
    }
}

TEST(SpaceBar, OtherKeysDoNothingAnywhere)
{
    // Counts through the stages as integers, which relies on StageScan being the lowest and
    // StageReveal the highest.
    for (int s = StageScan; s <= StageReveal; ++s) {
        Draw d;
        d.dlg.draw.stage = s;
        for (unsigned key : { VK_RETURN, unsigned('A'), unsigned('S'), 0u })
            d.dlg.OnKeyDown(key, 1, 0);
        EXPECT_EQ(d.dlg.draw.stage.load(), s);
    }
}

TEST(RemoteKeys, NextIsTheSpaceBarAndBackOrStartShowChangeNothingInEveryStage)
{
    // A presenter's remote sends Page Down, Right or N for "next"; Page Up, Left or P for "back";
    // F5 for "start show"; some send Up and Down too.
    for (int s = StageScan; s <= StageReveal; ++s) {
        SCOPED_TRACE(s);
        // The space bar's own result is the yardstick, so this test needs no second table of
        // stages and follows the space bar if its steps change.
        Draw bySpace;
        bySpace.dlg.draw.stage = s;
        bySpace.dlg.draw.stripTotal = 300;
        bySpace.dlg.OnKeyDown(VK_SPACE, 1, 0);
        for (const unsigned next : { VK_NEXT, VK_RIGHT, unsigned('N') }) {
            Draw d;
            d.dlg.draw.stage = s;
            d.dlg.draw.stripTotal = 300;
            d.dlg.OnKeyDown(next, 1, 0);
            EXPECT_EQ(d.dlg.draw.stage.load(), bySpace.dlg.draw.stage.load()) << next;
        }
        for (const unsigned other : { VK_PRIOR, VK_LEFT, unsigned('P'), VK_F5, VK_UP, VK_DOWN }) {
            Draw d;
            d.dlg.draw.stage = s;
            d.dlg.draw.stripTotal = 300;
            // Up and Down are among these keys, and they must leave the volume alone as well as
            // the stage.
            const int volume = d.dlg.draw.sound.volume;
            d.dlg.OnKeyDown(other, 1, 0);
            EXPECT_EQ(d.dlg.draw.stage.load(), s) << other;
            EXPECT_EQ(d.dlg.draw.sound.volume, volume) << other;
        }
    }
}

TEST(RemoteKeys, BlankScreenBlacksTheFrameUntilAnyKeyWhichDoesNothingElse)
{
    CTestEvent event;
    event.WriteSettings("奖项=A:2;\n");
    for (const char* name : { "a.jpg", "b.jpg", "c.jpg" })
        event.AddPhoto(name, SolidJpeg(40, 30, RGB(0, 150, 0)));
    CLoadedDlg loaded(event, 640, 480);
    CVantorDlg& dlg = *loaded.dlg;
    // Samples two opposite corners and the centre of the 640 by 480 frame. One point of another
    // colour is enough to say it is not black.
    const auto black = [&] {
        for (const CPoint p : { CPoint { 5, 5 }, CPoint { 320, 240 }, CPoint { 630, 470 } })
            if (dlg.m_memDC.GetPixel(p.x, p.y) != RGB(0, 0, 0))
                return false;
        return true;
    };
    dlg.OnTimer(TimerFrame);
    for (const unsigned blank : { unsigned('B'), VK_OEM_PERIOD }) {
        SCOPED_TRACE(blank);
        // Without a picture to begin with, the black frame below would prove nothing, so the test
        // stops here.
        ASSERT_FALSE(black());
        dlg.OnKeyDown(blank, 1, 0);
        dlg.OnTimer(TimerFrame);
        EXPECT_TRUE(black());
        // On the board this key would normally go on to StageReady. Here it is used up by bringing
        // the picture back.
        dlg.OnKeyDown(VK_NEXT, 1, 0); // the screen back, the board still waiting
        EXPECT_EQ(dlg.draw.stage.load(), StageBoard);
        dlg.OnTimer(TimerFrame);
        EXPECT_FALSE(black());
    }
    // With the picture back, the same key moves the draw again.
    dlg.OnKeyDown(VK_NEXT, 1, 0);
    EXPECT_EQ(dlg.draw.stage.load(), StageReady);
}

TEST(SpaceBar, StartsADrawAtARandomPlaceAndStopsItWithFireworks)
{
    Draw d;
    // A fixed seed makes the starts below the same on each run.
    SeedRandom(7);
    d.dlg.OnKeyDown(VK_SPACE, 1, 0);
    EXPECT_EQ(d.dlg.draw.stage.load(), StageReady);
    EXPECT_EQ(d.dlg.draw.currentPrize, 0);
    // Each start somewhere else on the column (how evenly is the fair-odds tests' business).
    std::set<int> starts;
    for (int i = 0; i < 20; ++i) {
        // A start is drawn only on leaving the board, so the stage is put back each time.
        d.dlg.draw.stage = StageBoard;
        d.dlg.OnKeyDown(VK_SPACE, 1, 0);
        ASSERT_GE(d.dlg.draw.stripOffset, 0);
        ASSERT_LT(d.dlg.draw.stripOffset, d.dlg.draw.stripTotal);
        starts.insert(d.dlg.draw.stripOffset);
    }
    // Leaves room for up to five repeats among the 20 starts.
    EXPECT_GE(starts.size(), 15U);

    d.dlg.draw.stage = StageFullSpeed;
    d.dlg.OnKeyDown(VK_SPACE, 1, 0);
    EXPECT_EQ(d.dlg.draw.stage.load(), StageDecelerate);
    EXPECT_EQ(d.dlg.draw.particles[0].y, 1060); // launched from the bottom centre
    EXPECT_EQ(d.dlg.draw.particles[99].x, 960);
}

TEST(SpaceBar, EveryKeyDownOfAHeldKeyIsAPress)
{
    // A held space bar reaches the window as one key-down per auto-repeat, each a press of its own
    // in the stage it meets; the repeat count a key-down carries changes nothing.
    Draw d;
    // The first press goes from the board to ready and the second speeds up. Its repeat count of 7
    // still makes it one press.
    d.dlg.OnKeyDown(VK_SPACE, 1, 0);
    d.dlg.OnKeyDown(VK_SPACE, 7, 0);
    EXPECT_EQ(d.dlg.draw.stage.load(), StageAccelerate);
    for (unsigned repeat : { 1u, 2u, 30u })
        d.dlg.OnKeyDown(VK_SPACE, repeat, 0); // nothing while speeding up
    EXPECT_EQ(d.dlg.draw.stage.load(), StageAccelerate);
    d.dlg.draw.stage = StageFullSpeed;
    d.dlg.OnKeyDown(VK_SPACE, 30, 0); // the first key-down at full speed stops it
    EXPECT_EQ(d.dlg.draw.stage.load(), StageDecelerate);
    d.dlg.OnKeyDown(VK_SPACE, 31, 0);
    EXPECT_EQ(d.dlg.draw.stage.load(), StageDecelerate);
}

TEST(SpaceBar, RandomStartReachesTheWholeOfALongColumn)
{
    Draw d;
    // A pool of 2000 photos: a column far longer than the run-time's 32768.
    d.dlg.draw.stripTotal = 2000 * 285;
    SeedRandom(1);
    int highest = 0;
    for (int i = 0; i < 200; ++i) {
        d.dlg.draw.stage = StageBoard;
        d.dlg.OnKeyDown(VK_SPACE, 1, 0);
        ASSERT_GE(d.dlg.draw.stripOffset, 0);
        ASSERT_LT(d.dlg.draw.stripOffset, d.dlg.draw.stripTotal);
        highest = std::max(highest, d.dlg.draw.stripOffset);
    }
    // Half of 570000 is 285000, far above 32768, so starts held below the smaller number could not
    // pass. With even odds, 200 starts all in the lower half are practically impossible.
    EXPECT_GT(highest, d.dlg.draw.stripTotal / 2);
    // Bound 1 leaves 0 as the only result from zero up, 32768 and 32769 lie on either side of the
    // step, and 570000 is the column above.
    for (long long bound : { 1LL, 2LL, 32768LL, 32769LL, 570000LL })
        EXPECT_LT(RandomBelow(bound), bound);
}

// A click acts on release: Down changes only the look, and Up is what starts or stops the draw.
// The look and stage in a step are those expected right after it.
TEST(Button, LooksAndCommandsFollowThePointer)
{
    struct Step {
        enum { Move, Down, Up } what;
        CPoint at;
        int look, stage;
    };
    const struct {
        const char* name;
        int stage;
        std::vector<Step> steps;
    } cases[] = {
        { "hover and leave", StageReady,
            { { Step::Move, OnButton, ButtonHover, StageReady },
                { Step::Move, OffButton, ButtonNormal, StageReady } } },
        { "click starts", StageReady,
            { { Step::Down, OnButton, ButtonPressed, StageReady },
                { Step::Up, OnButton, ButtonHover, StageAccelerate } } },
        { "click stops", StageFullSpeed,
            { { Step::Down, OnButton, ButtonPressed, StageFullSpeed },
                { Step::Up, OnButton, ButtonHover, StageDecelerate } } },
        { "click while speeding up", StageAccelerate,
            { { Step::Down, OnButton, ButtonPressed, StageAccelerate },
                { Step::Up, OnButton, ButtonHover, StageAccelerate } } },
        { "click while slowing down", StageDecelerate,
            { { Step::Down, OnButton, ButtonPressed, StageDecelerate },
                { Step::Up, OnButton, ButtonHover, StageDecelerate } } },
        { "press, move off, release", StageReady,
            { { Step::Down, OnButton, ButtonPressed, StageReady },
                { Step::Move, OffButton, ButtonPressed, StageReady },
                { Step::Up, OffButton, ButtonPressed, StageReady },
                { Step::Move, OnButton, ButtonPressed, StageReady } } },
        { "release without a press", StageReady, { { Step::Up, OnButton, ButtonNormal, StageReady } } },
        { "no button on the board", StageReveal,
            { { Step::Move, OnButton, ButtonNormal, StageReveal },
                { Step::Down, OnButton, ButtonNormal, StageReveal },
                { Step::Up, OnButton, ButtonNormal, StageReveal } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One Draw serves all the steps of a case, so a release meets the look its press left
        // behind. The next case starts afresh.
        Draw d;
        d.dlg.draw.stage = c.stage;
        for (const Step& step : c.steps) {
            if (step.what == Step::Move)
                d.dlg.OnMouseMove(0, step.at);
            else if (step.what == Step::Down)
                d.dlg.OnLButtonDown(0, step.at);
            else
                d.dlg.OnLButtonUp(0, step.at);
            EXPECT_EQ(d.dlg.draw.buttonState, step.look);
            EXPECT_EQ(d.dlg.draw.stage.load(), step.stage);
        }
    }
}

TEST(HandCursor, OnlyOverTheButtonWhileItShows)
{
    Draw d;
    d.dlg.draw.stage = StageReady;
    d.dlg.OnMouseMove(0, OnButton);
    EXPECT_EQ(d.dlg.draw.handCursor, IDC_HAND);
    EXPECT_EQ(d.host.cursors.back(), IDC_HAND);
    // OnSetCursor applies the remembered cursor again without a mouse move. When handCursor is 0
    // it gives the arrow, as checked below.
    d.dlg.OnSetCursor();
    EXPECT_EQ(d.host.cursors.back(), IDC_HAND);
    d.dlg.OnMouseMove(0, OffButton);
    EXPECT_EQ(d.dlg.draw.handCursor, 0);
    d.dlg.OnSetCursor();
    EXPECT_EQ(d.host.cursors.back(), IDC_ARROW);

    d.dlg.draw.stage = StageBoard;
    // The same point gives no hand now, because the button does not show on the board.
    d.dlg.OnMouseMove(0, OnButton);
    EXPECT_EQ(d.dlg.draw.handCursor, 0);
}

TEST(EmptyPrizeTable, TheBoardIsSkippedAndTheStripComesBackStanding)
{
    Draw d;
    d.dlg.draw.prizeCount = 0;
    d.dlg.LayoutBoard();
    CTestEvent event;
    d.dlg.OnInitDialog();
    // The pool, stage and offset are set after OnInitDialog, so the first tick meets exactly these
    // values.
    SetThumbnails(d.dlg.draw, { { 380, 285 }, { 380, 506 } });
    d.dlg.draw.stage = StageBoard;
    d.dlg.draw.stripOffset = 123;
    const int before = d.host.invalidations;
    // This tick only moves on from the empty board to ready and asks for no repaint. The next one
    // shows the strip, hence one invalidation more than before.
    d.dlg.OnTimer(TimerFrame);
    EXPECT_EQ(d.dlg.draw.stage.load(), StageReady);
    EXPECT_EQ(d.host.invalidations, before);
    const int start = d.dlg.draw.stripOffset; // a start of its own: see FairOdds
    EXPECT_LT(start, d.dlg.draw.stripTotal);
    d.dlg.OnTimer(TimerFrame);
    EXPECT_EQ(d.dlg.draw.stripOffset, start); // standing until space
    EXPECT_EQ(d.host.invalidations, before + 1);
}
