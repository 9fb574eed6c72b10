// Fireworks as painted: each shape shows on the last tick, and a piece without sway only squeezes.
#include "engine/Random.h"
#include "tests/support/PaintFixtures.h"

#include <cmath>
#include <gtest/gtest.h>

// Draws single pieces on small white canvases and reads the pixels back. One test follows a piece
// tick by tick to the last one that shows it, the other checks the fill, outline and surroundings
// of a piece as Init leaves it. DrawParticle paints the state as it stands and Step moves it on.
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
            // Keeps the latest tick with a mark, so a blank tick between two visible ones does not
            // end the count.
            if (drawn)
                last = tick;
            // Stepping after the draw makes tick 1 the state Init left: a lastTick of 245 is the
            // picture after 244 steps.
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
    // Row 38 and column 72 lie two pixels outside the bar, leaving room for the outline's width.
    EXPECT_EQ(dc.GetPixel(50, 38), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(72, 50), RGB(255, 255, 255));
}
