// Which sound the draw asks for in a tick, and the operator's volume.
#include "engine/Sound.h"

#include "engine/DrawState.h"

#include <algorithm>
#include <cmath>

namespace {

// The fastest strip still moving: the one strip, or the fastest of several not yet stopped.
double FastestStrip(const DrawState& s)
{
    double fastest = 0;
    for (const Reel& strip : s.Strips())
        if (!strip.stopped)
            fastest = std::max(fastest, strip.speed);
    return fastest;
}

} // namespace

SoundLevels SoundTargets(const DrawState& s)
{
    SoundLevels targets {};
    switch (s.stage.load(std::memory_order_acquire)) {
    case StageBoard:
    case StageReady:
        targets[SoundMusic] = 1;
        break;
    case StageAccelerate:
    case StageFullSpeed:
    case StageDecelerate: {
        // The square root keeps the roll full through most of the slowing down, then lets it die
        // away over the last few photos; under a pixel a tick the strip stands, and so does the roll.
        const double speed = FastestStrip(s);
        // The roll is at its loudest at the strips' top speed.
        targets[SoundRoll] = Standing(speed) ? 0 : std::sqrt(std::min(speed, TopSpeed) / TopSpeed);
        break;
    }
    case StageReveal:
        targets[SoundFanfare] = 1;
        break;
    default:
        break;
    }
    return targets;
}

void SoundControl::ToggleMute()
{
    muted = !muted;
    shownTicks = ShownTicks;
}

void SoundControl::ChangeVolume(int steps)
{
    volume = std::clamp(volume + steps * VolumeStep, 0, 100);
    muted = false;
    shownTicks = ShownTicks;
}

void SoundControl::Step(const SoundLevels& targets)
{
    for (int role = 0; role < SoundRoles; ++role) {
        double& level = levels[static_cast<size_t>(role)];
        const double target = targets[static_cast<size_t>(role)];
        // A fanfare comes in at once; everything else, and a fanfare cut short, fades.
        if (role == SoundFanfare && target > level)
            level = target;
        else if (std::abs(target - level) <= FadeStep + 1e-9) // the steps' rounding never leaves a trace
            level = target;
        else
            level += target > level ? FadeStep : -FadeStep;
    }
    if (shownTicks > 0)
        --shownTicks;
}

double SoundControl::Gain() const
{
    if (muted)
        return 0;
    const double v = volume / 100.0;
    return v * v;
}

SoundLevels SoundControl::Gains() const
{
    SoundLevels gains = levels;
    for (double& gain : gains)
        gain *= Gain();
    return gains;
}
