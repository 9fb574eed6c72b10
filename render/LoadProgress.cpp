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
    // In the skins' colours: the captions' plate as the trough, their colour band as the fill and
    // its first colour as the edge; the count loaded under it.
    const int left = W / 3, top = H / 2, width = W / 3, height = H / 20;
    const int edge = ScaledPiece(1, H);
    const CImage& band = m_skins.m_imgTextBk;
    const COLORREF edgeColour = band.IsNull() ? RGB(255, 255, 255) : band.GetPixel(0, 0);
    dc.FillSolidRect(left, top, width, edge, edgeColour);
    dc.FillSolidRect(left, top + height - edge, width, edge, edgeColour);
    dc.FillSolidRect(left, top, edge, height, edgeColour);
    dc.FillSolidRect(left + width - edge, top, edge, height, edgeColour);
    const CImage& pad = m_skins.m_imgPad;
    pad.Draw(dc, left + edge, top + edge, width - 2 * edge, height - 2 * edge, 0, 0, pad.GetWidth(), pad.GetHeight());
    const int filled = static_cast<int>(static_cast<long long>(done + 1) * (width - 4 * edge) / count);
    if (filled > 0)
        band.Draw(dc, left + 2 * edge, top + 2 * edge, filled, height - 4 * edge, 0, 0, band.GetWidth(), band.GetHeight());
    DrawCaption(dc, W / 2, H / 3, "照片载入中，请稍候...", state.captionSweep, 0, 0);
    const CaptionFit fit = HintFit({ W, H });
    DrawCaption(dc, W / 2, top + height + fit.fontHeight, std::to_string(done) + " / " + std::to_string(count),
        state.captionSweep, fit.maxWidth, fit.fontHeight * 4 / 5);
    return true;
}
