// Drawing the photo strip: the band, the photos in the window, the highlight, the frame, the marker.
#include "render/Scene.h"

namespace {

constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Yellow = RGB(255, 255, 0);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr int Corner = 35;

} // namespace

void CScenePainter::DrawStrip(CCanvas& dc, const DrawState& state, int x, int y, int offset, int d)
{
    Reel strip;
    strip.rect = { x, y, x + state.stripWidth, y + d };
    strip.offset = offset;
    strip.total = state.stripTotal;
    strip.stopTicks = state.stopTicks;
    DrawReel(dc, state, strip);
}

void CScenePainter::DrawReel(CCanvas& dc, const DrawState& state, const Reel& reel)
{
    const CImage& frame = m_skins.m_imgFrame;
    const int x = reel.rect.left, y = reel.rect.top, d = reel.rect.Height();
    const int sw = reel.CellWidth();
    const int fw = frame.GetWidth(), fh = frame.GetHeight();
    dc.FillSolidRect(x - 10, y, sw + 20, d, Black);
    DrawStripPhotos(dc, state, reel);

    const struct {
        int sx, sy, sw, sh, dx, dy, dw, dh;
    } pieces[] = {
        { 0, 0, Corner, Corner, x - 45, y - 35, Corner, Corner },
        { 0, fh - 35, Corner, Corner, x - 45, y + d, Corner, Corner },
        { fw - 35, 0, Corner, Corner, x + sw + 10, y - 35, Corner, Corner },
        { fw - 35, fh - 35, Corner, Corner, x + sw + 10, y + d, Corner, Corner },
        { 0, 35, Corner, fh - 70, x - 45, y, Corner, d },
        { fw - 35, 35, Corner, fh - 70, x + sw + 10, y, Corner, d },
        { 35, 0, fw - 70, Corner, x - 10, y - 35, sw + 20, Corner },
        { 35, fh - 35, fw - 70, Corner, x - 10, y + d, sw + 20, Corner },
        { 35, 35, fw - 70, fh - 70, x - 10, y, sw + 20, d },
    };
    // The centre lies over the photos, stretched over the whole strip; a centre with nothing in it
    // (as the default frame's) would cost every tick a large scaled blend that changes nothing.
    if (m_frameCentreClear < 0)
        m_frameCentreClear = frame.IsClear({ Corner, Corner, fw - Corner, fh - Corner }) ? 1 : 0;
    for (const auto& p : pieces)
        if (&p != &pieces[8] || !m_frameCentreClear)
            frame.Draw(dc, p.dx, p.dy, p.dw, p.dh, p.sx, p.sy, p.sw, p.sh);

    // The markers point at the strip's middle row from both sides, larger on a tall screen.
    const int H = m_screen.cy;
    const int p = ScaledPiece(state.markerPhase, H), m = y + d / 2;
    const int tip = ScaledPiece(12, H), base = ScaledPiece(22, H), half = ScaledPiece(10, H);
    const CPoint left[3] = { { x - p - tip, m }, { x - p - base, m + half }, { x - p - base, m - half } };
    const CPoint right[3]
        = { { x + sw + p + tip, m }, { x + sw + p + base, m + half }, { x + sw + p + base, m - half } };
    dc.Polygon(left, 3, Yellow);
    dc.Polygon(right, 3, Yellow);
}

void CScenePainter::DrawStripPhotos(CCanvas& dc, const DrawState& state, const Reel& reel)
{
    const int x = reel.rect.left, y = reel.rect.top;
    const StripWalk walk = state.WalkReel(reel);
    // The strips of a press of several are narrower than the thumbnails made for the one strip:
    // theirs are shrunk once and kept.
    const bool narrower = reel.CellWidth() != state.stripWidth;
    for (const StripPiece& piece : walk.pieces) {
        // The part of the photo, fitted and centred in its cell, that lies in the cell's rows in view;
        // the rest of the cell keeps the band's black.
        const CRect photo = state.PhotoInCell(piece.photo, reel.CellWidth());
        const int top = std::max(photo.top, piece.sourceTop);
        const int bottom = std::min(photo.bottom, piece.sourceTop + piece.rows);
        if (bottom <= top)
            continue;
        const CImage* picture
            = Picture(state, piece.photo, narrower ? CSize { photo.Width(), photo.Height() } : CSize {});
        if (!picture)
            continue;
        const CImage& thumb = *picture;
        // A thumbnail made for the cell is copied 1:1; any other is scaled to its place.
        const int th = thumb.GetHeight(), fh = photo.Height();
        const int sourceTop = static_cast<int>(static_cast<long long>(top - photo.top) * th / fh);
        const int sourceRows = std::max(1, static_cast<int>(static_cast<long long>(bottom - top) * th / fh));
        thumb.Draw(dc, x + photo.left, y + piece.top + top - piece.sourceTop, photo.Width(), bottom - top, 0,
            sourceTop, thumb.GetWidth(), sourceRows);
    }
    if (walk.marked < 0)
        return;
    // Two rings round the photo under the marker: red next to it, yellow outside.
    const int L = x + walk.markedRect.left, T = y + walk.markedRect.top;
    const int R = x + walk.markedRect.right, B = y + walk.markedRect.bottom;
    const int w = R - L, h = B - T;
    dc.FillSolidRect(L - 10, T - 10, w + 20, 5, Yellow);
    dc.FillSolidRect(L - 10, B + 5, w + 20, 5, Yellow);
    dc.FillSolidRect(L - 10, T - 10, 5, h + 20, Yellow);
    dc.FillSolidRect(R + 5, T - 10, 5, h + 20, Yellow);
    dc.FillSolidRect(L - 5, T - 5, w + 10, 5, Red);
    dc.FillSolidRect(L - 5, B, w + 10, 5, Red);
    dc.FillSolidRect(L - 5, T - 5, 5, h + 10, Red);
    dc.FillSolidRect(R, T - 5, 5, h + 10, Red);
    if (reel.stopTicks % 6 >= 3)
        dc.FillSolidRect(L, T, w, h, White);
}

const CImage* CScenePainter::Picture(const DrawState& state, int k, CSize size)
{
    const CThumbnail& thumb = *state.thumbs[k];
    if (!thumb.IsOutline())
        return m_pictures.Get(thumb, size);
    if (!m_nameCards)
        m_nameCards = std::make_unique<CNameCards>(m_skins.m_imgUnknown);
    return m_pictures.GetCard(thumb, size, state.photoNames[k], *m_nameCards);
}
