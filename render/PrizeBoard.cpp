// Drawing the prize board: rows, names and slots; over them the enlarged photo in flight or in
// view, the hint and the notice.
#include "render/CaptionPlaces.h"
#include "render/Scene.h"

#include <algorithm>

bool CScenePainter::ViewOpen(const DrawState& state)
{
    return state.boardZoomActive != 0 && state.animRect == state.boardZoomRect;
}

COLORREF CScenePainter::CardMatte()
{
    // The card's own colour inside its frame, beside its mark; a card with see-through parts gets
    // a near-black.
    if (m_cardMatte < 0) {
        const CImage& card = m_skins.m_imgUnknown;
        m_cardMatte = card.IsNull() || card.HasAlpha()
            ? static_cast<long long>(RGB(20, 16, 16))
            : card.GetPixel(card.GetWidth() * 15 / 100, card.GetHeight() / 2);
    }
    return static_cast<COLORREF>(m_cardMatte);
}

void CScenePainter::DrawBoardBase(CCanvas& dc, const DrawState& state, int W)
{
    const int sweep = state.captionSweep;
    const CImage& pad = m_skins.m_imgPad;
    const bool viewOpen = ViewOpen(state);
    for (int i = 0; i < state.prizeCount; ++i) {
        // A row taller than the others (a prize of many slots) keeps the others' size of name.
        const int rh = state.prizeRowHeights[i], lh = state.prizeLineHeights[i];
        const int cy = state.prizeRowTops[i] + rh / 2;
        if (!viewOpen) {
            const CaptionFit fit = PrizeNameFit(state, i, W);
            DrawCaption(dc, (W - 100) / 8, cy, state.prizeNames[i], sweep, fit.maxWidth, fit.fontHeight);
        }
        if (i != state.prizeCount - 1)
            pad.Draw(dc, 0, cy + rh / 2 + 5, W, 3, 0, 0, pad.GetWidth(), pad.GetHeight());
        for (int j = 0; j < state.prizeSlots[i]; ++j) {
            const CRect& r = state.prizeSlotRects[i][j];
            const int k = state.prizeWinners[i][j];
            if (r.Width() <= 0 || r.Height() <= 0)
                continue; // a board too crowded or too low for this slot
            m_skins.m_imgUnknown.Draw(dc, r);
            if (k < 0)
                continue;
            // A winner on the slot's card: its frame kept, its face covered, the photo inside
            // (the frame left empty while the photo is out of it).
            const int inset = std::max(1, std::min(r.Width(), r.Height()) / 24);
            dc.FillSolidRect(r.left + inset, r.top + inset, r.Width() - 2 * inset, r.Height() - 2 * inset, CardMatte());
            if (k != state.selectedPhoto && !state.InFlight(k)) {
                const CRect photo = state.WinnerPhotoRect(i, j);
                if (const CImage* picture = m_pictures.Get(*state.thumbs[k], { photo.Width(), photo.Height() }))
                    picture->Draw(dc, photo);
                const CaptionFit fit = WinnerNameFit(state, i, r);
                DrawCaption(dc, (r.left + r.right) / 2, (r.top + r.bottom) / 2 + 4 * lh / 10, state.photoNames[k],
                    sweep, fit.maxWidth, fit.fontHeight);
            }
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
    if (state.withdrawArmed && state.selectedPhoto >= 0)
        DrawCaption(dc, W / 2, ScaledPiece(50, H),
            "再按 Delete 撤销 " + state.photoNames[state.selectedPhoto] + " 的中奖 (其他键取消)", sweep, W * 9 / 10,
            ScaledPiece(40, H));
    if (state.boardZoomActive == 1 && state.animRect == state.boardZoomRect && state.selectedPhoto >= 0) {
        const auto [L, T, R, B] = state.animRect;
        DrawCaption(dc, W / 2, B - (B - T) / 10,
            "恭喜 " + state.photoNames[state.selectedPhoto] + " 中“" + state.currentPrizeName + "”", sweep,
            static_cast<int>(W * 0.8), (B - T) / 5);
    }
    // The foot of the board: what space does, or, once every slot is filled, the end of the draw
    // announced there and what space still does in the line above (where a notice, when there is
    // one, goes first).
    const CaptionFit hint = HintFit({ W, H }), notice = NoticeFit({ W, H });
    const bool over = state.currentPrize < 0;
    const CString next = state.stripTotal <= 0 ? "已经没有照片了..." : over ? "按下空格加抽..." : "按下空格开始...";
    DrawCaption(dc, static_cast<int>(W * 0.5), H - ScaledPiece(40, H), over ? CString("抽奖圆满结束，谢谢大家！") : next,
        sweep, hint.maxWidth, hint.fontHeight);
    const CString& small = !state.notice.empty() ? state.notice : over ? next : state.notice;
    if (!small.empty())
        DrawCaption(dc, W / 2, H - ScaledPiece(100, H), small, sweep, notice.maxWidth, notice.fontHeight);
}
