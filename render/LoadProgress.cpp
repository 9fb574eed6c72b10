// The progress bar while the thumbnails load.
#include "render/Scene.h"

bool CScenePainter::DrawLoadProgress(CCanvas& dc, const DrawState& state, int W, int H)
{
    // The loader is running: of its fields only loadIndex and photoCount may be read.
    const int done = state.loadIndex.load(std::memory_order_acquire);
    const int count = state.photoCount;
    if (done >= count)
        return false;
    const int left = W / 3, top = H / 2, height = H / 20;
    dc.FillSolidRect(left, top, W / 3, height, RGB(0, 0, 0));
    dc.FillSolidRect(left + 1, top + 1, W / 3 - 2, height - 2, RGB(255, 255, 255));
    dc.FillSolidRect(left + 2, top + 2,
        static_cast<int>(static_cast<long long>(done + 1) * (W / 3 - 4) / count), height - 4, RGB(0, 0, 255));
    DrawCaption(dc, W / 2, H / 3, "照片载入中，请稍候...", state.captionSweep, 0, 0);
    return true;
}
