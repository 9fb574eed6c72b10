// Fireworks: the launch's random values in their order, a piece's steps, and when it stops showing.
#include "engine/Random.h"
#include "tests/support/Fixtures.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(LaunchFireworks, EveryPieceFromTheBottomCentreWithinItsRanges)
{
    const struct {
        int W, H, vyLow, vyHigh, vxLow, vxHigh;
    } cases[] = { { 1920, 1080, -719, -360, -480, 479 }, { 1920, 1000, -666, -333, -480, 479 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.H);
        CFakeHost host(c.W, c.H);
        CVantorDlg dlg(host);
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
                const double steps = (p.fallSpeed - 5.0) * 30;
                EXPECT_NEAR(steps, std::round(steps), 1e-9);
                EXPECT_TRUE(steps >= 0 && steps < 30);
                EXPECT_TRUE(p.swayAmplitude >= 0 && p.swayAmplitude <= 4
                    && p.swayAmplitude == std::floor(p.swayAmplitude));
                EXPECT_TRUE(p.pointCount == 3 || p.pointCount == 4 || p.pointCount == 10);
                EXPECT_LT(p.flipPhase, 6.2627);
            }
        }
    }
}

TEST(LaunchFireworks, DrawsEightNumbersPerPieceInTheirOrder)
{
    CFakeHost host(1920, 1080);
    CVantorDlg dlg(host);
    SeedRandom(42);
    dlg.LaunchFireworks({ 1920, 1080 });
    SeedRandom(42);
    int r[8];
    for (int& value : r)
        value = NextRandom();
    const Particle& p = dlg.particles[0];
    const int shapePoints[] = { 4, 3, 4, 10 };
    EXPECT_EQ(p.pointCount, shapePoints[r[0] % 4]);
    EXPECT_DOUBLE_EQ(p.flipPhase, (r[1] % 360) * 6.28 / 360);
    EXPECT_EQ(p.burstVy, 1080 / -3 - (r[2] % 1080) / 3);
    EXPECT_EQ(p.burstVx, (r[3] % 1920) / 2 - 1920 / 4);
    EXPECT_DOUBLE_EQ(p.fallSpeed, (r[4] % 30) / 30.0 + 5.0);
    EXPECT_EQ(p.swayAmplitude, r[5] % 5);
    const COLORREF colours[] = { 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF };
    EXPECT_EQ(p.color, colours[r[6] % 6]);
    EXPECT_DOUBLE_EQ(p.swayPhase, (r[7] % 360) * 6.28 / 360);
    // The next piece starts with the ninth number.
    EXPECT_EQ(dlg.particles[1].pointCount, shapePoints[NextRandom() % 4]);
}

TEST(ParticleStep, BurstHalvesWhileTheFallAndSwayGoOn)
{
    const PointD shape[] = { { -20, 10 }, { 20, 10 }, { 20, -10 }, { -20, -10 } };
    Particle p;
    p.Init(960, 1060, 3, 5.5, -100, -400, 1.0, shape, 4, 0xFF);
    const double sway = p.swayPhase;
    p.Step();
    EXPECT_DOUBLE_EQ(p.x, 960 + std::cos(sway + 0.1) * 3 - 100);
    EXPECT_DOUBLE_EQ(p.y, 1060 - 400 + 5.5);
    EXPECT_DOUBLE_EQ(p.flipPhase, 1.8);
    EXPECT_DOUBLE_EQ(p.points[0].x, -20 * 0.985);
    p.Step();
    EXPECT_DOUBLE_EQ(p.y, 1060 - 400 + 5.5 - 200 + 5.5);
    EXPECT_DOUBLE_EQ(p.x, 960 + std::cos(sway + 0.1) * 3 - 100 + std::cos(sway + 0.2) * 3 - 50);
    EXPECT_DOUBLE_EQ(p.burstVy, -100);

    const PointD twelve[12] = {};
    p.Init(0, 0, 0, 5, 0, 0, 0, twelve, 12, 0);
    EXPECT_EQ(p.pointCount, 10);
}

TEST(ParticleDraw, LastTickEachShapeShows)
{
    const struct {
        std::vector<PointD> shape;
        int lastTick;
    } cases[] = {
        { { { -40, 10 }, { 30, 10 }, { 40, -10 }, { -30, -10 } }, 245 },
        { { { 0, 30 }, { 30, -20 }, { -30, -20 } }, 226 },
        { { { -20, 10 }, { 20, 10 }, { 20, -10 }, { -20, -10 } }, 199 },
        { { { 0, 38 }, { 12, 12 }, { 36, 8 }, { 24, -12 }, { 28, -40 }, { 0, -30 }, { -28, -40 },
              { -24, -12 }, { -36, 8 }, { -12, 12 } },
            241 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastTick);
        Particle p;
        p.Init(50, 50, 0, 5, 0, 0, 0, c.shape.data(), static_cast<int>(c.shape.size()), 0xFF);
        int last = 0;
        for (int tick = 1; tick <= 300; ++tick) {
            CCanvas dc(100, 100);
            dc.FillSolidRect(0, 0, 100, 100, RGB(255, 255, 255));
            p.x = 50; // held in view
            p.y = 50;
            DrawParticle(dc, p);
            bool drawn = false;
            for (int y = 0; y < 100 && !drawn; ++y)
                for (int x = 0; x < 100 && !drawn; ++x)
                    drawn = dc.GetPixel(x, y) != RGB(255, 255, 255);
            if (drawn)
                last = tick;
            p.Step();
        }
        EXPECT_EQ(last, c.lastTick);
    }
}

TEST(ParticleDraw, WithoutSwayThePieceIsOnlySqueezed)
{
    const PointD bar[] = { { -20, 10 }, { 20, 10 }, { 20, -10 }, { -20, -10 } };
    Particle p;
    p.Init(50, 50, 0, 5, 0, 0, 0, bar, 4, RGB(0, 255, 0)); // flip phase 0: not squeezed
    CCanvas dc(100, 100);
    dc.FillSolidRect(0, 0, 100, 100, RGB(255, 255, 255));
    DrawParticle(dc, p);
    // Screen points (x + px, y + py): a 40 x 20 bar from (30, 40) to (70, 60), black outline.
    EXPECT_EQ(dc.GetPixel(50, 50), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(30, 50), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(50, 40), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(50, 38), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(72, 50), RGB(255, 255, 255));
}
