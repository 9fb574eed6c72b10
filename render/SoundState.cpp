// The volume, shown for a moment in the bottom right corner after the operator changes it: the
// corner no caption of any stage reaches.
#include "render/CaptionPlaces.h"
#include "render/Scene.h"

CString SoundStateText(const SoundControl& sound)
{
    return sound.muted ? CString("静音") : "音量 " + std::to_string(sound.volume) + "%";
}

void CScenePainter::DrawSoundState(CCanvas& dc, const DrawState& state, int W, int H)
{
    if (state.sound.shownTicks <= 0)
        return;
    const CaptionFit fit = SoundStateFit({ W, H });
    DrawCaption(dc, W - ScaledPiece(160, H), H - ScaledPiece(60, H), SoundStateText(state.sound),
        state.captionSweep, fit.maxWidth, fit.fontHeight);
}
