// The prize board: its frame, the winner's placement and the enlarged view of a won slot.
#include "app/VantorDlg.h"
#include "gfx/PhotoDecoder.h"

namespace {

// One step of one edge toward its target: half the way, then a snap within 10 pixels.
int StepEdge(int c, int t)
{
    if (c != t)
        c += (t - c) / 2;
    if (std::abs(t - c) < 10)
        c = t;
    return c;
}

} // namespace

void CVantorDlg::DrawBoardFrame(CCanvas& dc, int W, int H)
{
    if (prizeCount <= 0)
        return;
    const int rh = boardRowHeight;
    const bool viewOpen = boardZoomActive != 0 && animRect == boardZoomRect;
    for (int i = 0; i < prizeCount; ++i) {
        const int cy = rh / 2 + 50 + i * (rh + 20);
        if (!viewOpen)
            DrawCaption(dc, (W - 100) / 8, cy, prizeNames[i], captionSweep, (W - 100) / 4, rh / 2);
        if (i != prizeCount - 1)
            m_imgPad.Draw(dc, 0, cy + rh / 2 + 5, W, 3, 0, 0, m_imgPad.GetWidth(), m_imgPad.GetHeight());
        for (int j = 0; j < prizeSlots[i]; ++j) {
            const CRect& r = prizeSlotRects[i][j];
            const int k = prizeWinners[i][j];
            if (r.Width() <= 0 || r.Height() <= 0)
                continue; // a board too crowded or too low for this slot
            if (k < 0) {
                m_imgUnknown.Draw(dc, r);
            } else if (k != selectedPhoto) {
                thumbs[k]->Draw(dc, r);
                DrawCaption(dc, (r.left + r.right) / 2, (r.top + r.bottom) / 2 + 4 * rh / 10, photoNames[k],
                    captionSweep, r.Width(), rh / 5);
            }
        }
    }
    if (zoomImage)
        zoomImage->Draw(dc, animRect);
    const CRect target = boardZoomActive == 1 ? boardZoomRect : slotTargetRect;
    if (boardZoomActive == 1 && animRect == boardZoomRect && selectedPhoto >= 0) {
        const auto [L, T, R, B] = animRect;
        DrawCaption(dc, W / 2, B - (B - T) / 10,
            "恭喜 " + photoNames[selectedPhoto] + " 中“" + currentPrizeName + "”", captionSweep,
            static_cast<int>(W * 0.8), (B - T) / 5);
    }
    animRect = { StepEdge(animRect.left, target.left), StepEdge(animRect.top, target.top),
        StepEdge(animRect.right, target.right), StepEdge(animRect.bottom, target.bottom) };
    if (animRect == slotTargetRect) {
        zoomImage.reset();
        selectedPhoto = PhotoBackInSlot;
    }
    DrawCaption(dc, static_cast<int>(W * 0.5), H - 40,
        stripTotal > 0 ? "按下空格开始..." : "已经没有照片了...", captionSweep, W, 50);
    m_host.Invalidate();
}

void CVantorDlg::PlaceWinner()
{
    if (currentPrize == -1)
        return;
    const int p = currentPrize;
    int j = 0;
    while (j < prizeSlots[p] && prizeWinners[p][j] >= 0)
        ++j;
    if (j == prizeSlots[p])
        return;
    prizeWinners[p][j] = selectedPhoto;
    LayoutBoard();
    slotTargetRect = prizeSlotRects[p][j];
}

void CVantorDlg::ToggleBoardZoom(CPoint point)
{
    if (boardZoomActive != 0) {
        boardZoomActive = 0;
        return;
    }
    const CRect rc = m_host.GetClientRect();
    const int W = rc.Width(), H = rc.Height();
    for (int i = 0; i < prizeCount; ++i) {
        int j = 0;
        while (j < prizeSlots[i] && !prizeSlotRects[i][j].PtInRect(point))
            ++j;
        if (j == prizeSlots[i] || prizeWinners[i][j] < 0)
            continue;
        const int k = prizeWinners[i][j];
        slotTargetRect = animRect = prizeSlotRects[i][j];
        selectedPhoto = k;
        zoomImage.reset();
        CImage enlarged = LoadPhoto(thumbPaths[k], [W, H](int w, int h) { return FitEnlarged(W, H, w, h); });
        if (enlarged.IsNull())
            continue;
        enlarged.PrepareHalvings();
        const int fw = enlarged.GetWidth(), fh = enlarged.GetHeight();
        boardZoomRect = { W / 2 - fw / 2, H / 2 - fh / 2, W / 2 - fw / 2 + fw, H / 2 - fh / 2 + fh };
        zoomImage = std::make_unique<CImage>(std::move(enlarged));
        boardZoomActive = 1;
        currentPrizeName = prizeNames[i];
    }
}
