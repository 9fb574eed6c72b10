// The window's frame tick: the frame painted and shown, the draw stepped, on a fake desktop.
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

// Loads a small event of one prize and two photos into a real dialog on a fake host, then drives
// it tick by tick through OnTimer, with no clock. The tests read the draw state and the host's
// count of invalidations between ticks. The event is declared before the dialog loaded from it, so
// it is destroyed after it.
struct Frames {
    Frames()
    {
        event.WriteSettings("奖项=Grand:1;\n");
        event.AddPhoto("a.jpg", SolidJpeg(400, 300, RGB(0, 200, 0)));
        event.AddPhoto("b.jpg", SolidJpeg(400, 600, RGB(0, 100, 0)));
        loaded = std::make_unique<CLoadedDlg>(event);
    }
    CVantorDlg& dlg() { return *loaded->dlg; }
    CFakeHost& host() { return loaded->host; }
    void Frame() { dlg().OnTimer(TimerFrame); }

    CTestEvent event;
    std::unique_ptr<CLoadedDlg> loaded;
};

} // namespace

TEST(ComposeFrame, TheSweepRunsOnEveryTickAndWrapsPastTheWidth)
{
    Frames f;
    f.dlg().draw.stage = StageScan;
    f.dlg().draw.captionSweep = 0;
    const int before = f.host().invalidations;
    // The sweep moves 50 a tick: 38 ticks make 1900, and the next returns it to 0 instead of 1950.
    for (int i = 0; i < 38; ++i)
        f.Frame();
    EXPECT_EQ(f.dlg().draw.captionSweep, 1900);
    f.Frame();
    EXPECT_EQ(f.dlg().draw.captionSweep, 0);
    EXPECT_EQ(f.host().invalidations, before); // stage 0 shows nothing new
}

TEST(ComposeFrame, AWholeDrawFromTheBoardToTheSlot)
{
    Frames f;
    f.Frame();
    f.dlg().OnKeyDown(VK_SPACE, 1, 0);
    f.Frame();
    f.dlg().OnKeyDown(VK_SPACE, 1, 0);
    int ticks = 0;
    while (f.dlg().draw.stage == StageAccelerate && ticks < 100) {
        f.Frame();
        ++ticks;
    }
    ASSERT_EQ(f.dlg().draw.stage.load(), StageFullSpeed);
    f.Frame();
    f.dlg().OnKeyDown(VK_SPACE, 1, 0);
    // ticks runs on from the speeding up, so both phases share the limit of 400, which ends the
    // loop if the strip never stops.
    while (f.dlg().draw.stage == StageDecelerate && ticks < 400) {
        f.Frame();
        ++ticks;
    }
    ASSERT_EQ(f.dlg().draw.stage.load(), StageReveal);
    const int winner = f.dlg().draw.selectedPhoto;
    ASSERT_GE(winner, 0);
    ASSERT_NE(f.dlg().draw.zoomImage, nullptr);
    EXPECT_EQ(f.dlg().draw.photoStatus[winner], 2);
    for (int i = 0; i < 30; ++i)
        f.Frame();
    f.dlg().OnKeyDown(VK_SPACE, 1, 0);
    EXPECT_EQ(f.dlg().draw.prizeWinners[0][0], winner);
    for (int i = 0; i < 30; ++i)
        f.Frame();
    EXPECT_EQ(f.dlg().draw.zoomImage, nullptr);
    EXPECT_EQ(f.dlg().draw.selectedPhoto, PhotoBackInSlot);
    EXPECT_EQ(f.dlg().draw.currentPrize, -1);
}
