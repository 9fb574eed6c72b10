// Fireworks: where the pieces start and how they fly, on the model alone.
#include "engine/Random.h"
#include "tests/support/ModelFixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

TEST(LaunchFireworks, EveryPieceFromTheBottomCentreWithinItsRanges)
{
    const struct {
        int W, H, vyLow, vyHigh, vxLow, vxHigh;
    } cases[] = { { 1920, 1080, -719, -360, -480, 479 }, { 1920, 1000, -666, -333, -480, 479 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.H);
        DrawState dlg;
        for (unsigned seed = 0; seed < 20; ++seed) {
            SeedRandom(seed);
            dlg.LaunchFireworks({ c.W, c.H });
            for (const Particle& p : dlg.particles) {
                EXPECT_EQ(p.x, c.W / 2);
                EXPECT_EQ(p.y, c.H - 20);
                EXPECT_GE(p.burstVy, c.vyLow);
                EXPECT_LE(p.burstVy, c.vyHigh);
                EXPECT_GE(p.burstVx, c.vxLow);
                EXPECT_LE(p.burstVx, c.vxHigh);
                EXPECT_TRUE(p.fallSpeed >= 5.0 && p.fallSpeed < 6.0);
                EXPECT_TRUE(p.swayAmplitude >= 0 && p.swayAmplitude <= 4);
                EXPECT_TRUE(p.pointCount == 3 || p.pointCount == 4 || p.pointCount == 10);
                EXPECT_TRUE(p.flipPhase >= 0 && p.flipPhase < 6.2832);
            }
        }
    }
}

TEST(LaunchFireworks, ASeedGivesTheSameShowAndTheShowUsesEveryShapeAndColour)
{
    // The same seed launches the same pieces (the draw's numbers come from one generator), another
    // seed a different show; over a launch every shape and every colour comes up, and the pieces
    // fly out to both sides.
    DrawState a, b, c;
    SeedRandom(42);
    a.LaunchFireworks({ 1920, 1080 });
    SeedRandom(42);
    b.LaunchFireworks({ 1920, 1080 });
    SeedRandom(43);
    c.LaunchFireworks({ 1920, 1080 });
    int same = 0, sameAsOther = 0, left = 0, right = 0;
    std::set<int> shapes;
    std::set<COLORREF> colours;
    for (int i = 0; i < MaxParticles; ++i) {
        const Particle &p = a.particles[i], &q = b.particles[i], &r = c.particles[i];
        same += p.burstVx == q.burstVx && p.burstVy == q.burstVy && p.color == q.color
            && p.swayPhase == q.swayPhase;
        sameAsOther += p.burstVx == r.burstVx && p.burstVy == r.burstVy && p.color == r.color;
        shapes.insert(p.pointCount);
        colours.insert(p.color);
        (p.burstVx < 0 ? left : right) += 1;
    }
    EXPECT_EQ(same, MaxParticles);
    EXPECT_LT(sameAsOther, MaxParticles / 10);
    EXPECT_EQ(shapes, (std::set<int> { 3, 4, 10 }));
    EXPECT_EQ(colours.size(), 6U);
    EXPECT_GT(left, MaxParticles / 4);
    EXPECT_GT(right, MaxParticles / 4);
}

TEST(ParticleStep, RisesSlowsFallsAndSwaysAboutItsPath)
{
    const PointD shape[] = { { -20, 10 }, { 20, 10 }, { 20, -10 }, { -20, -10 } };
    // Without sway: the burst halves every step, so the piece goes up about twice its first step
    // (400 + 200 + ... pixels) and 200 pixels to the left, then falls at its own speed.
    Particle still;
    still.Init(960, 1060, 0, 5.5, -100, -400, 1.0, shape, 4, 0xFF);
    double top = 1060;
    int topStep = 0;
    for (int step = 1; step <= 100; ++step) {
        still.Step();
        if (still.y < top) {
            top = still.y;
            topStep = step;
        }
    }
    EXPECT_NEAR(top, 1060 - 800, 60); // less the fall of its first steps
    EXPECT_LT(topStep, 10);
    EXPECT_NEAR(still.x, 960 - 200, 1e-6);
    EXPECT_NEAR(still.y, top + (100 - topStep) * 5.5, 10);
    // The shape shrinks a little every step, and the piece turns.
    EXPECT_NEAR(still.points[0].x, -20 * std::pow(0.985, 100), 1e-9);
    EXPECT_NEAR(still.flipPhase, 1.0 + 100 * 0.8, 1e-9);

    // With sway: to and fro about that path, back on it after a whole swing (63 steps of 0.1).
    Particle swaying;
    swaying.Init(960, 1060, 3, 5.5, -100, -400, 1.0, shape, 4, 0xFF);
    Particle path;
    path.Init(960, 1060, 0, 5.5, -100, -400, 1.0, shape, 4, 0xFF);
    double furthest = 0;
    for (int step = 1; step <= 63; ++step) {
        swaying.Step();
        path.Step();
        furthest = std::max(furthest, std::abs(swaying.x - path.x));
        EXPECT_DOUBLE_EQ(swaying.y, path.y);
    }
    EXPECT_GT(furthest, 10);
    EXPECT_LT(std::abs(swaying.x - path.x), 1);

    // A shape of more points than a piece holds keeps its first ten.
    const PointD twelve[12] = {};
    swaying.Init(0, 0, 0, 5, 0, 0, 0, twelve, 12, 0);
    EXPECT_EQ(swaying.pointCount, 10);
}
