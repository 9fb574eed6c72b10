// The strip's motion: how it speeds up, runs, slows down and stops, on the model alone.
#include "tests/support/ModelFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The strip of a 1920 x 1080 screen, standing ready.
struct Strip {
    Strip()
    {
        dlg.stripWidth = StripWidthFor({ 1920, 1080 });
        dlg.stripRect = { 290, 100, 290 + dlg.stripWidth, 980 };
        dlg.stage = StageReady;
    }
    // A slowing tick; the stop shows nothing enlarged here.
    void Decelerate() { dlg.DecelerateStep({ 1920, 1080 }, {}); }
    DrawState dlg;
};

} // namespace

TEST(StripMotion, AccelerationAndDecelerationFigures)
{
    Strip s;
    SetThumbnails(s.dlg, { { 380, 285 }, { 380, 285 }, { 380, 285 } });
    s.dlg.stripTotal = 9000; // a column longer than the figures below
    s.dlg.stripOffset = 0;
    s.dlg.stripSpeed = 0.5;
    s.dlg.stage = StageAccelerate;
    int ticks = 0, stillTicks = 0;
    while (s.dlg.stage == StageAccelerate) {
        const int before = s.dlg.stripOffset;
        s.dlg.AccelerateStep();
        ++ticks;
        if (ticks <= 8 && s.dlg.stripOffset == before)
            ++stillTicks;
    }
    EXPECT_EQ(ticks, 56);
    EXPECT_EQ(stillTicks, 8);
    EXPECT_EQ(s.dlg.stripOffset, 1007);
    EXPECT_NEAR(s.dlg.stripSpeed, 103.98, 0.01);
    s.dlg.FullSpeedStep();
    EXPECT_EQ(s.dlg.stripOffset, 1007 + 103);

    s.dlg.stripOffset = 0;
    s.dlg.stage = StageDecelerate;
    s.dlg.selectedPhoto = -1;
    int moving = 0;
    ticks = 0;
    while (s.dlg.stage == StageDecelerate) {
        const int before = s.dlg.stripOffset;
        s.Decelerate();
        ++ticks;
        if (s.dlg.stripOffset != before)
            moving = ticks;
    }
    EXPECT_EQ(moving, 158);
    EXPECT_EQ(s.dlg.stripOffset, 3459);
    EXPECT_EQ(ticks, 176);
    EXPECT_EQ(s.dlg.stage.load(), StageReveal);
    EXPECT_EQ(s.dlg.stopTicks, 0);
}

TEST(StripMotion, AnEmptyPoolNeitherMovesNorLeavesItsStage)
{
    Strip s;
    s.dlg.stripTotal = 0;
    s.dlg.stripSpeed = 50;
    s.dlg.stripOffset = 7;
    for (int i = 0; i < 300; ++i) {
        s.dlg.AccelerateStep();
        s.Decelerate();
    }
    EXPECT_EQ(s.dlg.stripOffset, 7);
    EXPECT_EQ(s.dlg.stripSpeed, 50);
    EXPECT_EQ(s.dlg.stage.load(), StageReady);
}

TEST(FitEnlarged, WiderPhotosFitTheWidthOthersTheHeight)
{
    EXPECT_EQ(FitEnlarged(1920, 1080, 4000, 1000), (CSize { 1720, 430 }));
    EXPECT_EQ(FitEnlarged(1920, 1080, 3000, 2000), (CSize { 1320, 880 }));
    EXPECT_EQ(FitEnlarged(1920, 1080, 4000, 3000), (CSize { 1173, 880 }));
    // Taller screens keep the same margins in proportion: 200 pixels on each side at 2160 lines.
    EXPECT_EQ(FitEnlarged(3840, 2160, 4000, 3000), (CSize { 2346, 1760 }));
    EXPECT_EQ(FitEnlarged(1366, 768, 4000, 3000), (CSize { 757, 568 }));
    EXPECT_EQ(FitEnlarged(1920, 1080, 3000, 4000), (CSize { 660, 880 }));
}

TEST(Marker, StandsOutAndBackByAPixelATick)
{
    DrawState dlg;
    dlg.markerPhase = 0;
    dlg.markerStep = 1;
    std::vector<int> phases;
    for (int i = 0; i < 22; ++i) {
        phases.push_back(dlg.markerPhase);
        dlg.StepMarker();
    }
    const std::vector<int> expected = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1 };
    EXPECT_EQ(phases, expected);
}

TEST(TheReveal, TheWinnerGrowsAFifthOfTheWayATickAndSettlesWithinFourPixels)
{
    DrawState dlg;
    dlg.animRect = { 290, 400, 670, 685 };
    dlg.revealRect = { 374, 100, 1547, 980 };
    std::vector<int> rights;
    for (int tick = 0; tick < 40; ++tick) {
        dlg.StepReveal();
        rights.push_back(dlg.animRect.right);
    }
    // 670 toward 1547: a fifth of what is left each tick, truncated; an edge 4 pixels short stays.
    EXPECT_EQ(rights[0], 670 + (1547 - 670) / 5);
    EXPECT_EQ(rights[1], rights[0] + (1547 - rights[0]) / 5);
    EXPECT_GE(dlg.animRect.right, 1547 - 4);
    EXPECT_LE(dlg.animRect.right, 1547);
    EXPECT_EQ(rights[38], rights[39]); // settled
    EXPECT_EQ(dlg.revealTicks, RevealHintTicks < 40 ? RevealHintTicks : 40);
}

TEST(TheStop, TheWinnerForeseenAsTheStripSlowsIsTheOneUnderTheMarkerWhenItStands)
{
    // Each strip, the one or each of a press of several, knows its winner as it starts to slow: the
    // first at the stop press. Whatever the screen and
    // however long the operator holds the full speed, the photo under the marker when the strip
    // stands is that winner.
    const CSize screens[] = { { 1280, 720 }, { 1920, 1080 }, { 3840, 2160 } };
    for (const CSize screen : screens)
        for (const int perPress : { 1, 3 })
            for (int hold = 0; hold < 12; ++hold) {
                SCOPED_TRACE(testing::Message() << screen.cx << " x " << screen.cy << ", " << perPress
                                                << " a press, held " << hold << " ticks");
                auto state = LoadedEvent({ 5 }, 7);
                state->prizePerPress[0] = perPress;
                state->LayoutStrip(screen);
                state->stripTotal = state->ComputeStripTotal();
                state->PressSpace(screen, LoadedPlaceholder);
                state->PressSpace(screen, LoadedPlaceholder);
                ASSERT_EQ(state->reels.size(), perPress > 1 ? static_cast<size_t>(perPress) : 0u);
                while (state->stage != StageFullSpeed)
                    state->AdvanceFrame(screen, {});
                for (int t = 0; t < hold * 7; ++t)
                    state->AdvanceFrame(screen, {});
                state->PressSpace(screen, LoadedPlaceholder);
                std::vector<int> foreseen(static_cast<size_t>(perPress), -1);
                std::vector<int> stopped;
                for (int t = 0; t < 2000 && state->stage != StageReveal; ++t) {
                    const std::span<const Reel> strips = state->Strips();
                    for (size_t i = 0; i < strips.size(); ++i)
                        if (strips[i].slowing && foreseen[i] < 0)
                            foreseen[i] = strips[i].winner;
                    for (const DrawnWinner& won : state->AdvanceFrame(screen, {}).stopped)
                        stopped.push_back(won.photo);
                }
                ASSERT_EQ(state->stage.load(), StageReveal);
                EXPECT_EQ(stopped, foreseen);
                EXPECT_EQ(std::count(foreseen.begin(), foreseen.end(), -1), 0);
            }
}

TEST(TheStop, AStripPutAtItsLandingOffsetStandsWithThatPersonUnderTheMarker)
{
    // Whatever the screen, the speed at the press and the person drawn, the strip put at the
    // landing offset slows onto that person.
    const CSize screens[] = { { 1280, 720 }, { 1920, 1080 }, { 3840, 2160 } };
    for (const CSize screen : screens)
        for (const double speed : { 100.0, 108.3, 150.0 })
            for (int rank = 0; rank < 7; ++rank) {
                SCOPED_TRACE(testing::Message()
                    << screen.cx << " x " << screen.cy << ", speed " << speed << ", rank " << rank);
                auto state = LoadedEvent({ 5 }, 7);
                state->LayoutStrip(screen);
                state->stripTotal = state->ComputeStripTotal();
                int offset = LandingOffset(
                    rank, state->StripCellHeight(), state->stripRect.Height(), speed, state->stripTotal);
                double v = speed;
                int still = 0;
                while (!SlowToStop(offset, v, state->stripTotal, still)) { }
                EXPECT_EQ(state->WalkStrip(offset, state->stripRect.Height()).marked, rank);
            }
}
