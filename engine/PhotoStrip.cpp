// The photo strip: its drawing, the photo under the marker, its motion and the stop.
#include "app/VantorDlg.h"
#include "gfx/PhotoDecoder.h"

int markerPhase = 0;
int markerStep = 1;

namespace {

constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Yellow = RGB(255, 255, 0);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr int Corner = 35;

} // namespace

CSize FitEnlarged(int W, int H, int w, int h)
{
    const double q = double(W - 200) * h / w;
    if (q < H - 200)
        return { W - 200, static_cast<int>(q) };
    return { static_cast<int>(double(H - 200) * w / h), H - 200 };
}

void CVantorDlg::DrawStrip(CCanvas& dc, int x, int y, int offset, int d)
{
    const int sw = stripWidth;
    const int fw = m_imgFrame.GetWidth(), fh = m_imgFrame.GetHeight();
    dc.FillSolidRect(x - 10, y, sw + 20, d, Black);
    DrawStripPhotos(dc, x, y, offset, d);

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
    for (const auto& p : pieces)
        m_imgFrame.Draw(dc, p.dx, p.dy, p.dw, p.dh, p.sx, p.sy, p.sw, p.sh);

    const int p = markerPhase, m = y + d / 2;
    const CPoint left[3] = { { x - p - 12, m }, { x - p - 22, m + 10 }, { x - p - 22, m - 10 } };
    const CPoint right[3]
        = { { x + sw + p + 12, m }, { x + sw + p + 22, m + 10 }, { x + sw + p + 22, m - 10 } };
    dc.Polygon(left, 3, Yellow);
    dc.Polygon(right, 3, Yellow);
    markerPhase += markerStep;
    if (markerPhase >= 10)
        markerStep = -1;
    if (markerPhase <= 0)
        markerStep = 1;
}

void CVantorDlg::DrawStripPhotos(CCanvas& dc, int x, int y, int offset, int d)
{
    if (stripTotal <= 0 || thumbCount <= 0)
        return;
    const int sw = stripWidth;
    const long long f = offset % stripTotal;
    const long long g = f + d / 2;
    animRect = {};
    selectedPhoto = -1;
    auto inPool = [this](int k) { return thumbs[k] && photoStatus[k] == 1; };

    // The pool photo cut by the window's top edge.
    int i = -1;
    long long s = 0;
    for (int k = 0; i < 0 && k < thumbCount; ++k) {
        if (inPool(k) && (s += thumbs[k]->GetHeight()) > f)
            i = k;
    }
    if (i < 0)
        return; // stripTotal is always the pool's height, so f lies within one turn
    {
        const CImage& photo = *thumbs[i];
        const int h = photo.GetHeight(), w = photo.GetWidth();
        const int v = static_cast<int>(s - f);
        photo.Draw(dc, x, y, w, v, 0, h - v, w, v);
        if (g <= s) {
            selectedPhoto = i;
            animRect = { x, y, x + sw, y + v };
        }
    }
    long long r = y + (s - f);
    for (int j = (i + 1) % thumbCount;; j = (j + 1) % thumbCount) {
        if (!inPool(j))
            continue;
        const CImage& photo = *thumbs[j];
        const int h = photo.GetHeight(), w = photo.GetWidth();
        const bool underMarker = s < g && g <= s + h;
        if (s + h <= f + d) {
            photo.Draw(dc, x, static_cast<int>(r), w, h, 0, 0, w, h);
            if (underMarker) {
                selectedPhoto = j;
                animRect = { x, static_cast<int>(r), x + sw, static_cast<int>(r + h) };
            }
            r += h;
            s += h;
            continue;
        }
        if (s < f + d) {
            const int rows = static_cast<int>(f + d - s);
            photo.Draw(dc, x, static_cast<int>(r), w, rows, 0, 0, w, rows);
        }
        if (underMarker) {
            selectedPhoto = j;
            animRect = { x, static_cast<int>(r), x + sw, static_cast<int>(r + h) };
        }
        break;
    }

    animRect.top = std::max(animRect.top, y);
    animRect.bottom = std::min(animRect.bottom, y + d);
    if (animRect.Width() != sw)
        return;
    const auto [L, T, R, B] = animRect;
    const int h = B - T;
    dc.FillSolidRect(L - 10, T - 10, sw + 20, 5, Yellow);
    dc.FillSolidRect(L - 10, B + 5, sw + 20, 5, Yellow);
    dc.FillSolidRect(L - 10, T - 10, 5, h + 20, Yellow);
    dc.FillSolidRect(R + 5, T - 10, 5, h + 20, Yellow);
    dc.FillSolidRect(L - 5, T - 5, sw + 10, 5, Red);
    dc.FillSolidRect(L - 5, B, sw + 10, 5, Red);
    dc.FillSolidRect(L - 5, T - 5, 5, h + 10, Red);
    dc.FillSolidRect(R, T - 5, 5, h + 10, Red);
    if (stopTicks % 6 >= 3)
        dc.FillSolidRect(animRect, White);
}

int CVantorDlg::ComputeStripTotal() const
{
    long long total = 0;
    for (int k = 0; k < thumbCount; ++k)
        if (thumbs[k] && photoStatus[k] == 1)
            total += thumbs[k]->GetHeight();
    return static_cast<int>(std::min<long long>(total, INT32_MAX));
}

void CVantorDlg::ReadyStep() { stripSpeed = 0.5; }

void CVantorDlg::AccelerateStep()
{
    stopTicks = 0;
    if (stripTotal <= 0)
        return;
    const int a = static_cast<int>(stripSpeed);
    stripSpeed = stripSpeed * 1.1;
    stripOffset = static_cast<int>((static_cast<long long>(stripOffset) + a) % stripTotal);
    if (stripSpeed >= 100)
        stage = StageFullSpeed;
}

void CVantorDlg::FullSpeedStep()
{
    if (stripTotal <= 0)
        return;
    stripOffset
        = static_cast<int>((static_cast<long long>(stripOffset) + static_cast<int>(stripSpeed)) % stripTotal);
}

void CVantorDlg::DecelerateStep(int W, int H)
{
    if (stripTotal <= 0)
        return;
    const int a = static_cast<int>(stripSpeed);
    stripSpeed = stripSpeed / 1.03;
    stripOffset = static_cast<int>((static_cast<long long>(stripOffset) + a) % stripTotal);
    if (stripSpeed >= 1)
        return;
    // Standing still from here on, the photo drawn this tick is the winner: decode it meanwhile.
    if (a == 0)
        StartWinnerDecode(W, H);
    if (stopTicks < 18)
        ++stopTicks;
    else
        MakeStop(W, H);
}

void CVantorDlg::StartWinnerDecode(int W, int H)
{
    if (selectedPhoto < 0
        || (m_winnerDecode.photo == selectedPhoto && m_winnerDecode.client == CSize { W, H }))
        return;
    m_winnerDecode.photo = selectedPhoto;
    m_winnerDecode.client = { W, H };
    m_winnerDecode.image = std::async(std::launch::async, [path = thumbPaths[selectedPhoto], W, H] {
        CImage enlarged = LoadPhoto(path, [W, H](int w0, int h0) { return FitEnlarged(W, H, w0, h0); });
        enlarged.PrepareHalvings();
        return enlarged;
    });
}

void CVantorDlg::MakeStop(int W, int H)
{
    stopTicks = 0;
    revealTicks = 0;
    stage = StageReveal;
    zoomImage.reset();
    if (selectedPhoto < 0)
        return;
    StartWinnerDecode(W, H);
    CImage enlarged = m_winnerDecode.image.get();
    m_winnerDecode = {};
    if (enlarged.IsNull())
        return;
    const CSize size { enlarged.GetWidth(), enlarged.GetHeight() };
    revealRect.left = W / 2 - size.cx / 2;
    revealRect.top = H / 2 - size.cy / 2;
    revealRect.right = revealRect.left + size.cx;
    revealRect.bottom = revealRect.top + size.cy;
    zoomImage = std::make_unique<CImage>(std::move(enlarged));
    if (!allowRepeat)
        photoStatus[selectedPhoto] = 2;
    stripTotal = ComputeStripTotal();
}
