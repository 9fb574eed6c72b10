// The frame of each stage: the background, then the stage's pieces and captions.
#include "render/CaptionPlaces.h"
#include "render/Scene.h"

#include <algorithm>

namespace {

int Trunc(double factor, int size) { return static_cast<int>(factor * size); }

} // namespace

CScenePainter::CScenePainter(const Skins& skins, const CFont& font)
    : m_skins(skins)
    , m_font(font)
{
}

void CScenePainter::DrawBackground(CCanvas& dc, int W, int H)
{
    // The picture is the same every tick, so it is scaled once per client size and then copied.
    if (m_backScaled.GetWidth() != W || m_backScaled.GetHeight() != H || m_backScaled.IsNull())
        m_backScaled = ScaleImage(m_skins.m_imgBack, W, H);
    m_backScaled.Draw(dc, 0, 0);
    m_pieces.clear();
    m_canvas = &dc;
    m_lastLook = 0; // the canvas no longer shows the last frame
    m_boardGlyphs.Forget();
    m_overlay.clear();
}

void CScenePainter::RestoreBackground(CCanvas& dc, int W, int H, const std::vector<CRect>& painted)
{
    if (m_canvas != &dc || m_backScaled.GetWidth() != W || m_backScaled.GetHeight() != H
        || m_backScaled.IsNull()) {
        DrawBackground(dc, W, H);
        return;
    }
    const auto within = [&painted](const CRect& r) {
        return std::any_of(painted.begin(), painted.end(), [&r](const CRect& p) {
            return r.left >= p.left && r.top >= p.top && r.right <= p.right && r.bottom <= p.bottom;
        });
    };
    for (const CRect& r : m_pieces)
        if (!within(r))
            m_backScaled.Draw(dc, r.left, r.top, r.Width(), r.Height(), r.left, r.top, r.Width(), r.Height());
}

std::vector<CRect> CScenePainter::StripBands(const DrawState& state, int stage)
{
    // The black band behind each strip's photos is painted whole on every tick of these stages.
    std::vector<CRect> bands;
    if (stage < StageReady || stage > StageDecelerate)
        return bands;
    for (const Reel& strip : state.Strips())
        bands.push_back({ strip.rect.left - 10, strip.rect.top, strip.rect.right + 10, strip.rect.bottom });
    return bands;
}

void CScenePainter::DrawButton(CCanvas& dc, const DrawState& state, int row)
{
    // Shown larger than its cells on a tall screen, the button is drawn from the sheet made twice
    // as large when the skins have one.
    const CRect& shown = state.ButtonRect();
    const bool large
        = shown.Height() > m_skins.m_imgButtons.GetHeight() / 2 && !m_skins.m_imgButtonsLarge.IsNull();
    const CImage& buttons = large ? m_skins.m_imgButtonsLarge : m_skins.m_imgButtons;
    const int cellW = buttons.GetWidth() / 3, cellH = buttons.GetHeight() / 2;
    const CRect& r = state.ButtonRect();
    buttons.Draw(
        dc, r.left, r.top, r.Width(), r.Height(), state.buttonState * cellW, row * cellH, cellW, cellH);
}

void CScenePainter::DrawPrizeCaption(CCanvas& dc, const DrawState& state, int W, int H)
{
    if (state.currentPrizeName.empty())
        return;
    const CaptionFit fit = AnnouncementFit({ W, H });
    DrawCaption(dc, Trunc(0.7, W), Trunc(0.1, H), "下面抽取“" + state.currentPrizeName + "”",
        state.captionSweep, fit.maxWidth, fit.fontHeight);
}

void CScenePainter::DrawScopeCaption(
    CCanvas& dc, const DrawState& state, int x, int y, int maxWidth, int fontHeight)
{
    // Who may win a prize that only some groups may: on the screen, for the room to see the rule.
    if (state.currentPrize < 0 || state.prizeGroups[state.currentPrize].empty())
        return;
    CString text = "抽奖范围：";
    for (size_t i = 0; i < state.prizeGroups[state.currentPrize].size(); ++i)
        text += (i > 0 ? "、" : "") + state.prizeGroups[state.currentPrize][i];
    DrawCaption(dc, x, y, text, state.captionSweep, maxWidth, fontHeight);
}

namespace {

void Mix(uint64_t& hash, const void* data, size_t size)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ p[i]) * 1099511628211ull;
}

template <class T> void Mix(uint64_t& hash, const T& value) { Mix(hash, &value, sizeof value); }
void Mix(uint64_t& hash, const CString& text) { Mix(hash, text.data(), text.size()); }

} // namespace

uint64_t CScenePainter::BoardLook(const DrawState& state, CSize client, bool overlay)
{
    uint64_t hash = 14695981039346656037ull;
    Mix(hash, client);
    Mix(hash, state.prizeCount);
    for (int i = 0; i < state.prizeCount; ++i) {
        Mix(hash, state.prizeNames[i]);
        Mix(hash, state.prizeSlots[i]);
        for (int j = 0; j < state.prizeSlots[i]; ++j) {
            const int k = state.prizeWinners[i][j];
            Mix(hash, k);
            Mix(hash, state.prizeSlotRects[i][j]);
            if (k >= 0) {
                Mix(hash, state.thumbs[k] ? state.thumbs[k]->Serial() : 0);
                Mix(hash, state.photoNames[k]);
            }
        }
    }
    Mix(hash, state.boardRowHeight);
    Mix(hash, state.selectedPhoto);
    Mix(hash, ViewOpen(state));
    Mix(hash, state.boardZoomActive);
    for (const WinnerView& view : state.winnerViews) // their slots stay blank until they arrive
        Mix(hash, view.won);
    if (overlay) {
        Mix(hash, state.boardZoomActive);
        Mix(hash, state.animRect);
        Mix(hash, state.boardZoomRect);
        Mix(hash, state.zoomImage.get());
        Mix(hash, state.currentPrizeName);
        Mix(hash, state.stripTotal > 0);
        Mix(hash, state.currentPrize < 0);
        Mix(hash, state.notice);
        Mix(hash, state.withdrawArmed);
        Mix(hash, state.RoomNumberShown() ? state.roomNumber : CString());
        Mix(hash, state.roomNumberSet);
        if (state.sound.shownTicks > 0)
            Mix(hash, SoundStateText(state.sound));
        for (const WinnerView& view : state.winnerViews)
            Mix(hash, view.rect);
    }
    return hash;
}

bool CScenePainter::PaintFrame(CCanvas& dc, const DrawState& state, int stage, CSize client)
{
    // Black while the host has blanked the screen; the next frame after it is painted whole.
    if (state.blanked) {
        const bool shown = m_canvas != nullptr;
        if (shown)
            dc.FillSolidRect(0, 0, client.cx, client.cy, RGB(0, 0, 0));
        m_canvas = nullptr;
        m_lastLook = 0;
        m_boardGlyphs.Forget();
        return shown;
    }
    // An idle board repeats itself once the colour band has passed every caption: the last frame
    // is then this one, and nothing is drawn.
    const bool board = stage == StageBoard && state.prizeCount > 0;
    const uint64_t look = board ? BoardLook(state, client, true) : 0;
    const int bandWidth = m_skins.m_imgTextBk.GetWidth();
    const bool settled
        = state.captionSweep - bandWidth >= m_widestCaption && m_lastSweep - bandWidth >= m_widestCaption;
    const bool same = look != 0 && look == m_lastLook && m_canvas == &dc && settled;
    m_lastLook = look;
    m_lastSweep = state.captionSweep;
    if (same)
        return true;

    m_pictures.SetScreen(client);
    m_captions.SetScreen(client);
    m_screen = client;
    m_widestCaption = 0;
    if (board) {
        PaintBoard(dc, state, client);
        return true;
    }
    // Every tick shows the whole picture from the background up; only where the last frame's
    // pieces lay does the background need drawing again, and not where this frame paints a band
    // that hides it.
    RestoreBackground(dc, client.cx, client.cy, StripBands(state, stage));
    m_boardGlyphs.Forget();
    const CCanvas::TouchMark mark = dc.MarkTouched();
    bool shown = PaintPieces(dc, state, stage, client.cx, client.cy);
    // A notice for the operator (the results cannot be saved) shows during the draw too, across the
    // top of the screen: the board's foot is not on screen again until the winner is placed.
    if (!state.notice.empty() && stage >= StageReady && stage <= StageReveal) {
        const CaptionFit fit = NoticeFit(client);
        DrawBanner(dc, state.notice, state.captionSweep, client.cx, fit.fontHeight, fit.fontHeight);
        shown = true;
    }
    if (state.sound.shownTicks > 0) {
        DrawSoundState(dc, state, client.cx, client.cy);
        shown = true;
    }
    m_pieces = dc.TouchedSince(mark);
    return shown;
}

void CScenePainter::PaintBoard(CCanvas& dc, const DrawState& state, CSize client)
{
    // The board under the enlarged photo changes when a winner takes a slot or the view opens or
    // closes. Until then it is kept without its glyphs, and a tick puts back only what the last
    // tick's glyphs and pieces over the board covered.
    const int W = client.cx, H = client.cy;
    const uint64_t base = BoardLook(state, client, false);
    if (!m_boardGlyphs.Holds(dc, base)) {
        RestoreBackground(dc, W, H);
        const CCanvas::TouchMark mark = dc.MarkTouched();
        // The enlarged view opens over the board as it stands; the board's names are then
        // painted at once, under the view, rather than held above everything.
        m_holdGlyphs = state.boardZoomActive != 1;
        DrawBoardBase(dc, state, W);
        m_holdGlyphs = false;
        m_basePieces = dc.TouchedSince(mark);
        KeepHeldGlyphs(dc, base, m_basePieces);
        m_baseWidest = m_widestCaption;
        m_overlay.clear();
    } else {
        m_boardGlyphs.Restore(dc, m_overlay);
        m_widestCaption = m_baseWidest;
    }
    const int sweep = state.captionSweep;
    m_boardGlyphs.Paint(
        dc, [&](int width, int height) -> const CCanvas& { return GlyphColours(sweep, width, height); });
    const CCanvas::TouchMark mark = dc.MarkTouched();
    DrawBoardOverlay(dc, state, W, H);
    DrawSoundState(dc, state, W, H);
    m_overlay = dc.TouchedSince(mark);
    m_pieces = m_basePieces;
    m_pieces.insert(m_pieces.end(), m_overlay.begin(), m_overlay.end());
}

bool CScenePainter::PaintPieces(CCanvas& dc, const DrawState& state, int stage, int W, int H)
{
    const int stageCentreX = Trunc(0.7, W), stageCentreY = Trunc(0.5, H);
    const int sweep = state.captionSweep;
    const auto drawStrip = [&] {
        const CRect& r = state.stripRect;
        DrawStrip(dc, state, r.left, r.top, state.stripOffset, r.Height());
    };
    if (!state.reels.empty() && stage >= StageReady && stage <= StageDecelerate) {
        DrawReels(dc, state, stage, W, H);
        DrawScopeCaption(dc, state, W / 2, H - ScaledPiece(32, H), W / 2, H / 18);
        return true;
    }
    if (stage >= StageReady && stage <= StageDecelerate)
        DrawScopeCaption(dc, state, stageCentreX, Trunc(0.72, H), W / 2, H / 14);
    switch (stage) {
    case StageLoad:
        return DrawLoadProgress(dc, state, W, H);
    case StageBoard:
        return false; // without prizes the tick goes straight on to the strip
    case StageReady:
        DrawButton(dc, state, 0);
        drawStrip();
        DrawPrizeCaption(dc, state, W, H);
        DrawCaption(dc, stageCentreX, stageCentreY,
            state.stripTotal > 0 ? "请按下按钮开始抽奖" : "已经没有照片了...", sweep, W / 2, H / 4);
        return true;
    case StageAccelerate:
        DrawButton(dc, state, 0);
        drawStrip();
        DrawPrizeCaption(dc, state, W, H);
        DrawCaption(dc, stageCentreX, stageCentreY, "抽奖开始,请稍候...", sweep, 0, 0);
        return true;
    case StageFullSpeed:
        drawStrip();
        DrawButton(dc, state, 1);
        DrawPrizeCaption(dc, state, W, H);
        DrawCaption(dc, stageCentreX, stageCentreY, "请按下按钮停止...", sweep, 0, 0);
        return true;
    case StageDecelerate:
        // Also on the tick that stops the strip: the reveal begins with the next one.
        DrawButton(dc, state, 1);
        drawStrip();
        if (!state.currentPrizeName.empty()) {
            DrawPrizeCaption(dc, state, W, H);
            DrawCaption(dc, stageCentreX, stageCentreY, "“" + state.currentPrizeName + "”马上就要产生了",
                sweep, W / 2, H / 5);
        } else {
            DrawCaption(dc, stageCentreX, stageCentreY, "大奖马上就要产生了", sweep, 0, 0);
        }
        return true;
    case StageReveal:
        DrawReveal(dc, state, W, H);
        return true;
    default:
        return false;
    }
}

void CScenePainter::DrawReels(CCanvas& dc, const DrawState& state, int stage, int W, int H)
{
    // The strips across the screen; the prize's announcement above them, and the stage's words and
    // the button beside it.
    for (const Reel& reel : state.reels)
        DrawReel(dc, state, reel);
    DrawButton(dc, state, stage == StageReady || stage == StageAccelerate ? 0 : 1);
    const int sweep = state.captionSweep;
    // Both centred, and kept clear of the button at the right on a narrow screen.
    const int room = std::max(1, std::min(W / 2, 2 * (state.ButtonRect().left - ScaledPiece(20, H) - W / 2)));
    if (!state.currentPrizeName.empty())
        DrawCaption(
            dc, W / 2, Trunc(0.09, H), "下面抽取“" + state.currentPrizeName + "”", sweep, room, H / 10);
    const CString words = stage == StageReady ? CString("请按下按钮开始抽奖")
        : stage == StageAccelerate            ? CString("抽奖开始,请稍候...")
        : stage == StageFullSpeed             ? CString("请按下按钮停止...")
                                              : "“" + state.currentPrizeName + "”马上就要产生了";
    DrawCaption(dc, W / 2, Trunc(0.2, H), words, sweep, room, H / 14);
}

void CScenePainter::DrawReveal(CCanvas& dc, const DrawState& state, int W, int H)
{
    // The winners growing from their strips to their places: the one strip's on the whole screen,
    // the congratulation on the photo; several each with their name under them, growing as they
    // grow, and the congratulation above them all.
    if (state.zoomImage)
        state.zoomImage->Draw(dc, state.animRect);
    for (const WinnerView& view : state.winnerViews)
        if (view.image)
            view.image->Draw(dc, view.rect);
    for (const Particle& particle : state.particles)
        DrawParticle(dc, particle);
    const int sweep = state.captionSweep;
    const CString& prize = state.currentPrizeName;
    if (state.winnerViews.empty()) {
        // The caption goes where this tick's growth takes the photo: the photo lags one step behind.
        const CRect grown = DrawState::GrowStep(state.animRect, state.revealRect);
        const int winner = state.selectedPhoto;
        const CString name = winner >= 0 ? state.photoNames[winner] : CString();
        const CString text = prize.empty() ? "恭喜 " + name + " 中奖" : "恭喜 " + name + " 中“" + prize + "”";
        const int height = grown.bottom - grown.top;
        DrawCaption(dc, W / 2, grown.bottom - height / 10, text, sweep, Trunc(0.8, W), height / 5);
    } else {
        const std::vector<CRect> places = RevealPlaces({ W, H }, static_cast<int>(state.winnerViews.size()));
        for (size_t i = 0; i < state.winnerViews.size() && i < places.size(); ++i) {
            const WinnerView& view = state.winnerViews[i];
            const CRect& place = places[i];
            const int line = place.bottom - RevealPhotoBox(place).bottom;
            const double grown = view.target.Height() > 0
                ? std::min(1.0, double(view.rect.Height()) / view.target.Height())
                : 1.0;
            const int lineHeight = static_cast<int>(line * grown);
            if (lineHeight <= 0)
                continue;
            DrawCaption(dc, (view.rect.left + view.rect.right) / 2, view.rect.bottom + lineHeight / 2,
                state.photoNames[view.won.photo], sweep, place.Width(), lineHeight * 4 / 5);
        }
        const CString count = std::to_string(state.winnerViews.size());
        DrawCaption(dc, W / 2, Trunc(0.075, H),
            prize.empty() ? "恭喜以下" + count + "位中奖" : "恭喜以下" + count + "位中“" + prize + "”", sweep,
            Trunc(0.8, W), H / 10);
    }
    DrawRestartHint(dc, state, W, H);
}

void CScenePainter::DrawRestartHint(CCanvas& dc, const DrawState& state, int W, int H)
{
    // In the main caption font, at the foot of the screen: centred as high as its plate needs to
    // stay whole on the screen, and no higher.
    if (state.revealTicks < RevealHintTicks)
        return;
    const int textHeight = m_font.CellHeight();
    const int y = std::min(H - 50, H - (textHeight - textHeight / 2) - CaptionPlateMargin);
    DrawCaption(dc, Trunc(0.5, W), y, state.stripTotal >= 1 ? "按下空格重新开始..." : "已经没有照片了...",
        state.captionSweep, 0, 0);
}
