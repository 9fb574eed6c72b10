// The strip's motion: how it speeds up, runs, slows down and stops, on the model alone.
#include "tests/support/ModelFixtures.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(FitEnlarged(1920, 1080, 3000, 4000), (CSize { 660, 880 }));
}

