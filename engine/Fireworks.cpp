// The fireworks: a hundred pieces launched at the stop, each moved one frame at a time.
#include "engine/DrawState.h"
#include "engine/Random.h"

#include <cmath>

namespace {

// Each piece gets a random shape, colour and motion when PressStop calls LaunchFireworks, and Init
// copies them into the particle. StepReveal then calls Step once a tick, so the pieces wait at
// their starting point until the reveal stage begins.
const PointD Strip[] = { { -40, 10 }, { 30, 10 }, { 40, -10 }, { -30, -10 } };
const PointD Triangle[] = { { 0, 30 }, { 30, -20 }, { -30, -20 } };
const PointD Bar[] = { { -20, 10 }, { 20, 10 }, { 20, -10 }, { -20, -10 } };
const PointD Star[] = { { 0, 38 }, { 12, 12 }, { 36, 8 }, { 24, -12 }, { 28, -40 }, { 0, -30 }, { -28, -40 },
    { -24, -12 }, { -36, 8 }, { -12, 12 } };

const struct {
    const PointD* points;
    int count;
} Shapes[] = { { Strip, 4 }, { Triangle, 3 }, { Bar, 4 }, { Star, 10 } };

const COLORREF Colours[] = { 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF };

// The angle of one random draw: the factor is 6.28, not two pi.
double RandomAngle() { return (NextRandom() % 360) * 6.28 / 360; }

} // namespace

void Particle::Init(double x_, double y_, double swayAmplitude_, double fallSpeed_, double burstVx_,
    double burstVy_, double flipPhase_, const PointD* shape, int count, COLORREF color_)
{
    x = x_;
    y = y_;
    color = color_;
    swayAmplitude = swayAmplitude_;
    fallSpeed = fallSpeed_;
    burstVx = burstVx_;
    burstVy = burstVy_;
    flipPhase = flipPhase_;
    pointCount = std::clamp(count, 0, MaxParticlePoints);
    // A copy of its own, since Step shrinks the points in place and the shape tables are shared.
    std::copy_n(shape, pointCount, points);
    swayPhase = RandomAngle();
}

void Particle::Step()
{
    flipPhase += 0.8;
    swayPhase += 0.1;
    x = std::cos(swayPhase) * swayAmplitude + burstVx + x;
    y = fallSpeed + burstVy + y;
    for (int i = 0; i < pointCount; ++i) {
        points[i].x *= 0.985;
        points[i].y *= 0.985;
    }
    // Halving after the move makes the whole burst carry a piece about twice its first value,
    // while fallSpeed stays constant and takes over.
    burstVx *= 0.5;
    burstVy *= 0.5;
}

void DrawState::LaunchFireworks(CSize client)
{
    const int W = client.cx, H = client.cy;
    // An empty client area leaves the pieces as they were; the remainders by W and H below would
    // divide by zero.
    if (W <= 0 || H <= 0)
        return;
    for (Particle& particle : particles) {
        const auto& shape = Shapes[NextRandom() % 4];
        const double flipPhase = RandomAngle();
        // For H = 900 this is -300 to -599, upward, so the burst alone lifts a piece 600 to nearly
        // 1200 pixels.
        const double burstVy = H / -3 - (NextRandom() % H) / 3;
        const double burstVx = (NextRandom() % W) / 2 - W / 4;
        const double fallSpeed = (NextRandom() % 30) / 30.0 + 5.0;
        const double swayAmplitude = NextRandom() % 5;
        const COLORREF colour = Colours[NextRandom() % 6];
        particle.Init(W / 2, H - 20, swayAmplitude, fallSpeed, burstVx, burstVy, flipPhase, shape.points,
            shape.count, colour);
    }
}
