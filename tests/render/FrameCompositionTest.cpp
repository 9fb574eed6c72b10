// The frame tick: the button by stage and look, caption places, the reveal's growth, the sweep.
#include "tests/support/PaintFixtures.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Runs frame ticks over two participants and a named prize, then checks the painted pixels and the
// state left behind. Tests of one moment write the stage and rectangles straight into the state
// before ticking; the last test goes through whole draws by key presses and compares each frame
// with one painted from nothing. Captions are found by the extent of this plate colour, so a
// search area must hold one caption alone.
constexpr COLORREF Pad = RGB(0, 0, 128);

struct Frames {
    Frames()
    {
        paint.AddParticipant({ 400, 300 }, RGB(0, 200, 0), "a");
        paint.AddParticipant({ 400, 600 }, RGB(0, 100, 0), "b");
        paint.Loaded({ 1 });
        paint.draw->prizeNames[0] = "Grand";
    }
    DrawState& draw() { return *paint.draw; }
    void Frame() { paint.Tick(); }
    COLORREF At(int x, int y) { return paint.At(x, y); }

    CPaintFixture paint;
};

CPoint Centre(const CRect& r) { return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; }

} // namespace

TEST(PaintFrame, TheButtonShowsTheCellOfItsLookAndStage)
{
    for (int stage = StageScan; stage <= StageReveal; ++stage)
        for (int look = ButtonNormal; look <= ButtonPressed; ++look) {
            SCOPED_TRACE(testing::Message() << "stage " << stage << " look " << look);
            // A new fixture for each pair, so no stage or look carries over from the one before.
            Frames f;
            f.draw().stage = stage;
            f.draw().buttonState = look;
            f.draw().stripTotal = 0; // keep the strip still
            f.Frame();
            const COLORREF shown = f.At(1190, 320);
            if (stage >= StageReady && stage <= StageDecelerate)
                EXPECT_EQ(shown, ButtonCellColour(look, stage <= StageAccelerate ? 0 : 1));
            else
                EXPECT_NE(shown, ButtonCellColour(look, 0));
        }
}

TEST(PaintFrame, CaptionsOfTheStagesStandWhereTheyBelong)
{
    const struct {
        int stage;
        bool prizeCaption;
    } cases[] = { { StageReady, true }, { StageAccelerate, true }, { StageFullSpeed, true },
        { StageDecelerate, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        Frames f;
        f.paint.PressSpace(); // picks the prize and starts at a random place
        // Set after the key press, which changes the stage itself and would overwrite it.
        f.draw().stage = c.stage;
        f.draw().stripSpeed = 10;
        f.Frame();
        // The prize caption centred on (1344, 108), the stage's own on (1344, 540).
        const CPoint prize = Centre(ColourBounds(f.paint.dc, { 720, 0, 1920, 300 }, Pad));
        EXPECT_NEAR(prize.x, 1344, 1);
        EXPECT_NEAR(prize.y, 108, 1);
        // The two search areas share no rows (0 to 300 and 420 to 700); one area over both plates
        // would give a centre between them.
        const CPoint own = Centre(ColourBounds(f.paint.dc, { 720, 420, 1920, 700 }, Pad));
        EXPECT_NEAR(own.x, 1344, 1);
        EXPECT_NEAR(own.y, 540, 1);
    }
}

TEST(PaintFrame, TheWinnerGrowsByFifthsAndStopsShortOfItsPlace)
{
    Frames f;
    f.draw().stage = StageReveal;
    f.draw().selectedPhoto = 0;
    f.draw().revealTicks = 0;
    f.draw().revealRect = { 300, 100, 1620, 980 };
    // Only the left edge is off its goal, by 12, so the distance below follows a single edge.
    f.draw().animRect = { 288, 100, 1620, 980 };
    std::vector<int> distances;
    for (int i = 0; i < 7; ++i) {
        f.Frame();
        distances.push_back(300 - f.draw().animRect.left);
    }
    // Each tick takes off a fifth in whole numbers: 12 - 2 = 10, 10 - 2 = 8, 8 - 1 = 7, and so on
    // to 4, where 4 / 5 is 0 and the edge stays at 296.
    const std::vector<int> expected = { 10, 8, 7, 6, 5, 4, 4 };
    EXPECT_EQ(distances, expected);
}

TEST(PaintFrame, TheRestartHintComesOnTheHundredAndFirstRevealTick)
{
    Frames f;
    f.draw().stage = StageReveal;
    f.draw().selectedPhoto = 0;
    f.draw().revealTicks = 0;
    // Both rectangles are equal, so nothing grows, and they end at row 980, above the hint's area.
    f.draw().revealRect = f.draw().animRect = { 300, 100, 1620, 980 };
    const CRect hintArea { 0, 1000, 1920, 1080 };
    for (int tick = 1; tick <= 101; ++tick) {
        f.Frame();
        const bool hint = ColourBounds(f.paint.dc, hintArea, Pad).Width() > 0;
        ASSERT_EQ(hint, tick == 101) << "tick " << tick;
    }
    EXPECT_NEAR(Centre(ColourBounds(f.paint.dc, hintArea, Pad)).x, 960, 1);
    EXPECT_EQ(f.draw().revealTicks, 100);
}

TEST(PaintFrame, EachFrameIsTheWholePictureThoughOnlyItsPiecesAreRedrawn)
{
    // Every frame of a whole evening, composed as the window composes it (the background put back
    // only where the last frame's pieces lay), equals the same state painted over a fresh background.
    const CSize client { 800, 600 };
    CPaintFixture paint(client);
    paint.AddParticipant({ 400, 300 }, RGB(0, 200, 0), "a");
    paint.AddParticipant({ 300, 400 }, RGB(0, 100, 200), "b");
    paint.Loaded({ 1 });
    DrawState& state = *paint.draw;
    // A second painter with the same skins and font but its own kept pictures, so nothing the
    // first one keeps can hide a difference.
    CScenePainter fresh(paint.skins, paint.font);
    CCanvas whole(client.cx, client.cy);
    int ticks = 0;
    const auto tick = [&] {
        // Read once, so both paintings are given the same stage.
        const int stage = state.stage.load();
        paint.painter->PaintFrame(paint.dc, state, stage, client);
        fresh.DrawBackground(whole, client.cx, client.cy);
        fresh.PaintFrame(whole, state, stage, client);
        // Row by row, since each canvas has its own stride; only the 4 bytes of each visible pixel
        // count.
        for (int y = 0; y < client.cy; ++y)
            ASSERT_EQ(std::memcmp(paint.dc.Data() + y * paint.dc.Stride(), whole.Data() + y * whole.Stride(),
                          4 * static_cast<size_t>(client.cx)),
                0)
                << "tick " << ticks << ", stage " << stage << ", row " << y;
        // Only after both paintings, which must see the same state.
        state.AdvanceFrame(client, paint.Enlarger());
        ++ticks;
    };
    const auto ticksWhile = [&](int stage) {
        // A failed ASSERT leaves just the tick lambda, before the state advances; without the
        // check the loop would repeat the failing frame. The limit of 400 ends it if the stage
        // never changes.
        for (int i = 0; i < 400 && state.stage == stage && !testing::Test::HasFatalFailure(); ++i)
            tick();
    };
    for (int draw = 0; draw < 2; ++draw) {
        for (int i = 0; i < 5; ++i)
            tick();
        paint.PressSpace();
        tick();
        paint.PressSpace();
        ticksWhile(StageAccelerate);
        for (int i = 0; i < 5; ++i)
            tick();
        paint.PressSpace();
        ticksWhile(StageDecelerate);
        for (int i = 0; i < 110; ++i) // the reveal, its fireworks and the restart hint
            tick();
        paint.PressSpace();
        for (int i = 0; i < 15; ++i) // the flight into the slot
            tick();
        ASSERT_FALSE(testing::Test::HasFatalFailure());
    }
    // The won slot enlarged and put back.
    const CRect slot = state.prizeSlotRects[0][0];
    state.ToggleBoardZoom(
        { (slot.left + slot.right) / 2, (slot.top + slot.bottom) / 2 }, client, paint.Enlarger());
    for (int i = 0; i < 15; ++i)
        tick();
    state.ToggleBoardZoom({ 5, 5 }, client, paint.Enlarger());
    for (int i = 0; i < 15; ++i)
        tick();
    // The idle board through two turns of the colour band, a notice coming up halfway.
    for (int i = 0; i < 40; ++i)
        tick();
    state.notice = "结果无法保存";
    for (int i = 0; i < 40; ++i)
        tick();
    // The fixed loops give 2 * 136 + 110 = 382 ticks, so speeding up and slowing down must add at
    // least 399 over the two draws; a stage passed over would show here.
    EXPECT_GT(ticks, 780);
}
