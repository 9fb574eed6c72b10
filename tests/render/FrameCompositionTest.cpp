// The frame tick: the button by stage and look, caption places, the reveal's growth, the sweep.
#include "tests/support/Fixtures.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

constexpr COLORREF Pad = RGB(0, 0, 128);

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
    COLORREF At(int x, int y) { return dlg().m_memDC.GetPixel(x, y); }

    CTestEvent event;
    std::unique_ptr<CLoadedDlg> loaded;
};

CPoint Centre(const CRect& r) { return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; }

} // namespace

TEST(ComposeFrame, TheButtonShowsTheCellOfItsLookAndStage)
{
    for (int stage = StageScan; stage <= StageReveal; ++stage)
        for (int look = ButtonNormal; look <= ButtonPressed; ++look) {
            SCOPED_TRACE(testing::Message() << "stage " << stage << " look " << look);
            Frames f;
            f.dlg().draw.stage = stage;
            f.dlg().draw.buttonState = look;
            f.dlg().draw.stripTotal = 0; // keep the strip still
            f.Frame();
            const COLORREF shown = f.At(1190, 320);
            if (stage >= StageReady && stage <= StageDecelerate)
                EXPECT_EQ(shown, ButtonCellColour(look, stage <= StageAccelerate ? 0 : 1));
            else
                EXPECT_NE(shown, ButtonCellColour(look, 0));
        }
}

TEST(ComposeFrame, CaptionsOfTheStagesStandWhereTheyBelong)
{
    const struct {
        int stage;
        bool prizeCaption;
    } cases[] = { { StageReady, true }, { StageAccelerate, true }, { StageFullSpeed, true },
        { StageDecelerate, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        Frames f;
        f.dlg().OnKeyDown(VK_SPACE, 1, 0); // picks the prize and starts at a random place
        f.dlg().draw.stage = c.stage;
        f.dlg().draw.stripSpeed = 10;
        f.Frame();
        // The prize caption centred on (1344, 108), the stage's own on (1344, 540).
        const CPoint prize = Centre(ColourBounds(f.dlg().m_memDC, { 720, 0, 1920, 300 }, Pad));
        EXPECT_NEAR(prize.x, 1344, 1);
        EXPECT_NEAR(prize.y, 108, 1);
        const CPoint own = Centre(ColourBounds(f.dlg().m_memDC, { 720, 420, 1920, 700 }, Pad));
        EXPECT_NEAR(own.x, 1344, 1);
        EXPECT_NEAR(own.y, 540, 1);
    }
}

TEST(ComposeFrame, TheSweepRunsOnEveryTickAndWrapsPastTheWidth)
{
    Frames f;
    f.dlg().draw.stage = StageScan;
    f.dlg().draw.captionSweep = 0;
    const int before = f.host().invalidations;
    for (int i = 0; i < 38; ++i)
        f.Frame();
    EXPECT_EQ(f.dlg().draw.captionSweep, 1900);
    f.Frame();
    EXPECT_EQ(f.dlg().draw.captionSweep, 0);
    EXPECT_EQ(f.host().invalidations, before); // stage 0 shows nothing new
}

TEST(ComposeFrame, TheWinnerGrowsByFifthsAndStopsShortOfItsPlace)
{
    Frames f;
    f.dlg().draw.stage = StageReveal;
    f.dlg().draw.selectedPhoto = 0;
    f.dlg().draw.revealTicks = 0;
    f.dlg().draw.revealRect = { 300, 100, 1620, 980 };
    f.dlg().draw.animRect = { 288, 100, 1620, 980 };
    std::vector<int> distances;
    for (int i = 0; i < 7; ++i) {
        f.Frame();
        distances.push_back(300 - f.dlg().draw.animRect.left);
    }
    const std::vector<int> expected = { 10, 8, 7, 6, 5, 4, 4 };
    EXPECT_EQ(distances, expected);
}

TEST(ComposeFrame, TheRestartHintComesOnTheHundredAndFirstRevealTick)
{
    Frames f;
    f.dlg().draw.stage = StageReveal;
    f.dlg().draw.selectedPhoto = 0;
    f.dlg().draw.revealTicks = 0;
    f.dlg().draw.revealRect = f.dlg().draw.animRect = { 300, 100, 1620, 980 };
    const CRect hintArea { 0, 1000, 1920, 1080 };
    for (int tick = 1; tick <= 101; ++tick) {
        f.Frame();
        const bool hint = ColourBounds(f.dlg().m_memDC, hintArea, Pad).Width() > 0;
        ASSERT_EQ(hint, tick == 101) << "tick " << tick;
    }
    EXPECT_NEAR(Centre(ColourBounds(f.dlg().m_memDC, hintArea, Pad)).x, 960, 1);
    EXPECT_EQ(f.dlg().draw.revealTicks, 100);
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

TEST(ComposeFrame, EachFrameIsTheWholePictureThoughOnlyItsPiecesAreRedrawn)
{
    // Every frame of a whole evening, composed as the window composes it (the background put back
    // only where the last frame's pieces lay), equals the same state painted over a fresh background.
    CTestEvent event;
    event.WriteSettings("奖项=Grand:1;\n");
    event.AddPhoto("a.jpg", SolidJpeg(400, 300, RGB(0, 200, 0)));
    event.AddPhoto("b.jpg", SolidJpeg(300, 400, RGB(0, 100, 200)));
    const CSize client { 800, 600 };
    CLoadedDlg loaded(event, client.cx, client.cy);
    CVantorDlg& dlg = *loaded.dlg;
    CScenePainter fresh(dlg.m_skins, dlg.m_font);
    CCanvas whole(client.cx, client.cy);
    int ticks = 0;
    const auto tick = [&] {
        const int stage = dlg.draw.stage.load();
        dlg.m_painter.PaintFrame(dlg.m_memDC, dlg.draw, stage, client);
        fresh.DrawBackground(whole, client.cx, client.cy);
        fresh.PaintFrame(whole, dlg.draw, stage, client);
        for (int y = 0; y < client.cy; ++y)
            ASSERT_EQ(std::memcmp(dlg.m_memDC.Data() + y * dlg.m_memDC.Stride(),
                          whole.Data() + y * whole.Stride(), 4 * static_cast<size_t>(client.cx)),
                0)
                << "tick " << ticks << ", stage " << stage << ", row " << y;
        dlg.draw.AdvanceFrame(client, dlg.Enlarger(client));
        ++ticks;
    };
    const auto ticksWhile = [&](int stage) {
        for (int i = 0; i < 400 && dlg.draw.stage == stage && !testing::Test::HasFatalFailure(); ++i)
            tick();
    };
    for (int draw = 0; draw < 2; ++draw) {
        for (int i = 0; i < 5; ++i)
            tick();
        dlg.OnKeyDown(VK_SPACE, 1, 0);
        tick();
        dlg.OnKeyDown(VK_SPACE, 1, 0);
        ticksWhile(StageAccelerate);
        for (int i = 0; i < 5; ++i)
            tick();
        dlg.OnKeyDown(VK_SPACE, 1, 0);
        ticksWhile(StageDecelerate);
        for (int i = 0; i < 110; ++i) // the reveal, its fireworks and the restart hint
            tick();
        dlg.OnKeyDown(VK_SPACE, 1, 0);
        for (int i = 0; i < 15; ++i) // the flight into the slot
            tick();
        ASSERT_FALSE(testing::Test::HasFatalFailure());
    }
    // The won slot enlarged and put back.
    const CRect slot = dlg.draw.prizeSlotRects[0][0];
    dlg.OnLButtonUp(0, { (slot.left + slot.right) / 2, (slot.top + slot.bottom) / 2 });
    for (int i = 0; i < 15; ++i)
        tick();
    dlg.OnLButtonUp(0, { 5, 5 });
    for (int i = 0; i < 15; ++i)
        tick();
    // The idle board through two turns of the colour band, a notice coming up halfway.
    for (int i = 0; i < 40; ++i)
        tick();
    dlg.draw.notice = "结果无法保存";
    for (int i = 0; i < 40; ++i)
        tick();
    EXPECT_GT(ticks, 780);
}
