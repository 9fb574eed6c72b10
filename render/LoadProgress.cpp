// The progress bar while the thumbnails load.
#include "render/CaptionPlaces.h"
#include "render/Scene.h"

#include <string>

bool CScenePainter::DrawLoadProgress(CCanvas& dc, const DrawState& state, int W, int H)
{
    // The loader is running: of its fields only loadIndex and photoCount may be read.
    const int done = state.loadIndex.load(std::memory_order_acquire);
    const int count = state.photoCount;
    if (done >= count)
        return false;
    // A black frame, a white field, and a blue fill that counts the file in work as done.
    const int left = W / 3, top = H / 2, width = W / 3, height = H / 20;
    dc.FillSolidRect(left, top, width, height, RGB(0, 0, 0));
    dc.FillSolidRect(left + 1, top + 1, width - 2, height - 2, RGB(255, 255, 255));
    const int filled = static_cast<int>(static_cast<long long>(done + 1) * (width - 4) / count);
    dc.FillSolidRect(left + 2, top + 2, filled, height - 4, RGB(0, 0, 255));
    DrawCaption(dc, W / 2, H / 3, "照片载入中，请稍候...", state.captionSweep, 0, 0);
    const CaptionFit fit = HintFit({ W, H });
    // Under the bar, the count it shows.
    DrawCaption(dc, W / 2, top + height + fit.fontHeight,
        std::to_string(done + 1) + " / " + std::to_string(count), state.captionSweep, fit.maxWidth,
        fit.fontHeight * 4 / 5);
    return true;
}
