// Drawing the prize board: rows, names and slots; over them the enlarged photo in flight or in
// view, the hint and the notice.
#include "render/CaptionPlaces.h"
#include "render/Scene.h"

#include <algorithm>

bool CScenePainter::ViewOpen(const DrawState& state)
{
    return state.boardZoomActive != 0 && state.animRect == state.boardZoomRect;
}

void CScenePainter::DrawBoardBase(CCanvas& dc, const DrawState& state, int W)
{
    const int sweep = state.captionSweep;
    const CImage& pad = m_skins.m_imgPad;
    const bool viewOpen = ViewOpen(state);
    const int rh = state.boardRowHeight;
    for (int i = 0; i < state.prizeCount; ++i) {
        const int cy = state.prizeRowTops[i] + rh / 2;
        if (!viewOpen) {
            const CaptionFit fit = PrizeNameFit(state, W);
            DrawCaption(dc, (W - 100) / 8, cy, state.prizeNames[i], sweep, fit.maxWidth, fit.fontHeight);
        }
        if (i != state.prizeCount - 1)
            pad.Draw(dc, 0, cy + rh / 2 + 5, W, 3, 0, 0, pad.GetWidth(), pad.GetHeight());
        for (int j = 0; j < state.prizeSlots[i]; ++j) {
            const CRect& r = state.prizeSlotRects[i][j];
            const int k = state.prizeWinners[i][j];
            if (r.Width() <= 0 || r.Height() <= 0)
                continue; // a board too crowded or too low for this slot
            if (k < 0) {
                m_skins.m_imgUnknown.Draw(dc, r);
                continue;
            }
            if (k == state.selectedPhoto || state.InFlight(k))
                continue; // blank while its photo is out of it
            if (const CImage* picture = Picture(state, k, { r.Width(), r.Height() }))
                picture->Draw(dc, r);
            const CaptionFit fit = WinnerNameFit(state, i, r);
            const CPoint at = WinnerNameCentre(state, i, r);
            DrawCaption(dc, at.x, at.y, state.photoNames[k], sweep, fit.maxWidth, fit.fontHeight);
        }
    }
}

void CScenePainter::DrawBoardOverlay(CCanvas& dc, const DrawState& state, int W, int H)
{
    const int sweep = state.captionSweep;
    if (state.zoomImage)
        state.zoomImage->Draw(dc, state.animRect);
    for (const WinnerView& view : state.winnerViews)
        if (view.image)
            view.image->Draw(dc, view.rect);
    if (state.boardZoomActive == 1 && state.animRect == state.boardZoomRect && state.selectedPhoto >= 0) {
        const auto [L, T, R, B] = state.animRect;
        DrawCaption(dc, W / 2, B - (B - T) / 10,
            "恭喜 " + state.photoNames[state.selectedPhoto] + " 中“" + state.currentPrizeName + "”", sweep,
            static_cast<int>(W * 0.8), (B - T) / 5);
    }
    // The foot of the board: what space does; a notice for the operator in the line above it.
    const CaptionFit hint = HintFit({ W, H }), notice = NoticeFit({ W, H });
    DrawCaption(dc, static_cast<int>(W * 0.5), H - ScaledPiece(40, H),
        state.stripTotal > 0 ? "按下空格开始..." : "已经没有照片了...", sweep, hint.maxWidth,
        hint.fontHeight);
    if (!state.notice.empty())
        DrawCaption(
            dc, W / 2, H - ScaledPiece(100, H), state.notice, sweep, notice.maxWidth, notice.fontHeight);
    if (state.withdrawArmed && state.selectedPhoto >= 0)
        DrawWithdrawPrompt(dc, state, W, H);
    if (state.RoomNumberShown())
        DrawRoomNumber(dc, state, W, H);
}

void CScenePainter::DrawRoomNumber(CCanvas& dc, const DrawState& state, int W, int H)
{
    // Large, across the middle of the board, for the whole room to read; until it is taken the
    // operator is told how.
    DrawBanner(dc,
        "现场号码 " + state.roomNumber
            + (state.roomNumberSet                ? ""
                    : state.roomNumber.size() < 6 ? "  (至少六位数字)"
                                                  : "  (回车确认，Delete 删除)"),
        state.captionSweep, W, H / 2, H / 10);
}

void CScenePainter::DrawWithdrawPrompt(CCanvas& dc, const DrawState& state, int W, int H)
{
    DrawBanner(dc,
        "再按 Delete 撤销 " + state.photoNames[state.selectedPhoto] + " 的中奖 (其他键取消，音量键除外)",
        state.captionSweep, W, ScaledPiece(50, H), ScaledPiece(40, H));
}

void CScenePainter::DrawBanner(CCanvas& dc, const CString& text, int sweep, int W, int y, int height)
{
    // Over everything else, on a dark band of its own across the screen, so that it reads clearly
    // whatever lies under it.
    dc.BlendRect({ 0, y - height, W, y + height }, RGB(0, 0, 0), 0.85);
    DrawCaption(dc, W / 2, y, text, sweep, W * 9 / 10, height);
}
