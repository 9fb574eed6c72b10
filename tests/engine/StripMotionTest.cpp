// The strip's motion: how it speeds up, runs, slows down and stops, on the model alone.
#include "tests/support/ModelFixtures.h"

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
