// Drawing a firework piece: its outline tilted with its sway and squeezed as it turns over.
#include "render/Scene.h"

#include <cmath>

void DrawParticle(CCanvas& dc, const Particle& p)
{
    const double a = std::sqrt(p.swayAmplitude * p.swayAmplitude + p.fallSpeed * p.fallSpeed);
    const double s = std::cos(p.swayPhase) * p.swayAmplitude;
    const double f = std::cos(p.flipPhase);
    double largest = 0;
    CPoint screen[MaxParticlePoints];
    for (int i = 0; i < p.pointCount; ++i) {
        const double px = p.points[i].x, py = p.points[i].y;
        screen[i].x = static_cast<int>(p.x + p.fallSpeed * px / a + f * py * s / a);
        screen[i].y = static_cast<int>(p.y - px * s / a + f * py * p.fallSpeed / a);
        largest = std::max({ largest, px, py });
    }
    if (largest <= 1.0)
        return;
    dc.Polygon(screen, p.pointCount, p.color);
}
