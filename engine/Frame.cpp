// One frame tick's steps, stage by stage, and the reveal's growth.
#include "engine/DrawState.h"

CRect DrawState::GrowStep(const CRect& rect, const CRect& target)
{
    // A fifth of the remaining way, truncated: an edge within 4 pixels never moves again.
    const auto grow = [](int e, int t) { return e == t ? e : e + (t - e) / 5; };
    return { grow(rect.left, target.left), grow(rect.top, target.top), grow(rect.right, target.right),
        grow(rect.bottom, target.bottom) };
}

void DrawState::StepReveal()
{
    animRect = GrowStep(animRect, revealRect);
    for (WinnerView& view : winnerViews)
        view.rect = GrowStep(view.rect, view.target);
    for (Particle& particle : particles)
        particle.Step();
    if (revealTicks < RevealHintTicks)
        ++revealTicks;
}

TickReport DrawState::AdvanceFrame(CSize client, const EnlargePhoto& enlarge, const EnlargeInto& enlargeInto)
{
    const int before = stage.load(std::memory_order_acquire);
    TickReport report = StepStage(client, enlarge, enlargeInto);
    report.revealBegan = before != StageReveal && stage.load(std::memory_order_acquire) == StageReveal;
    sound.Step(SoundTargets(*this));
    return report;
}

TickReport DrawState::StepStage(CSize client, const EnlargePhoto& enlarge, const EnlargeInto& enlargeInto)
{
    TickReport report;
    switch (stage.load(std::memory_order_acquire)) {
    case StageBoard:
        if (prizeCount < 1) {
            // Without prizes the strip comes back by itself, from a start of its own: the next
            // winner is not tied to the last one.
            stage = StageReady;
            StartStripAtRandom();
        } else
            StepBoard();
        break;
    // The strips' walk comes before each motion step: the winner is the photo this tick showed.
    case StageReady:
        ReadyStep();
        SelectMarkedPhoto();
        StepMarker();
        break;
    case StageAccelerate:
        SelectMarkedPhoto();
        StepMarker();
        AccelerateStep();
        break;
    case StageFullSpeed:
        SelectMarkedPhoto();
        StepMarker();
        FullSpeedStep();
        break;
    case StageDecelerate:
        SelectMarkedPhoto();
        StepMarker();
        report.stopped = DecelerateStep(client, enlarge, enlargeInto);
        break;
    case StageReveal:
        StepReveal();
        break;
    default:
        break;
    }
    AdvanceSweep(client.cx);
    return report;
}

void DrawState::AdvanceSweep(int W)
{
    captionSweep += 50;
    if (captionSweep > W)
        captionSweep = 0;
}
