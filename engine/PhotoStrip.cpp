// The photo strip: what shows at a scroll position, the photo under the marker, its place on the
// screen.
#include "engine/DrawState.h"

#include <algorithm>
#include <climits>

CSize FitEnlarged(int W, int H, int w, int h)
{
    const int margins = 2 * ScaledPiece(100, H);
    const double q = double(W - margins) * h / w;
    if (q < H - margins)
        return { W - margins, static_cast<int>(q) };
    return { static_cast<int>(double(H - margins) * w / h), H - margins };
}

CSize FitIntoCell(int w, int h, int cellW, int cellH)
{
    if (w <= 0 || h <= 0 || cellW <= 0 || cellH <= 0)
        return {};
    if (static_cast<long long>(w) * cellH >= static_cast<long long>(h) * cellW)
        return { cellW, static_cast<int>(std::max(1LL, static_cast<long long>(h) * cellW / w)) };
    return { static_cast<int>(std::max(1LL, static_cast<long long>(w) * cellH / h)), cellH };
}

CRect DrawState::PhotoInCell(int k, int cellWidth) const
{
    const int cellW = cellWidth, cellH = cellWidth * 3 / 4;
    const CSize fit = FitIntoCell(thumbs[k]->GetWidth(), thumbs[k]->GetHeight(), cellW, cellH);
    const int left = (cellW - fit.cx) / 2, top = (cellH - fit.cy) / 2;
    return { left, top, left + fit.cx, top + fit.cy };
}

int DrawState::ComputeStripTotal() const
{
    long long pool = 0;
    for (int k = 0; k < thumbCount; ++k)
        pool += InPool(k);
    return static_cast<int>(std::min<long long>(pool * StripCellHeight(), INT_MAX));
}

// The pool stacked into an endless column of cells; the window shows rows f to f + d of it and the
// marker lies on row g = f + d / 2. The photo under the marker is the one whose cell (top,
// top + height] holds g: on a boundary, the upper one.
StripWalk DrawState::WalkStrip(int offset, int d) const
{
    return WalkColumn(offset, d, stripWidth, stripTotal, {});
}

StripWalk DrawState::WalkColumn(
    int offset, int d, int cellWidth, int total, const std::vector<int>& taken) const
{
    StripWalk walk;
    const int h = cellWidth * 3 / 4;
    if (total <= 0 || thumbCount <= 0 || h <= 0)
        return walk;
    walk.walked = true;
    const auto InPool = [this, &taken](int k) {
        return DrawState::InPool(k) && std::find(taken.begin(), taken.end(), k) == taken.end();
    };
    const long long f = offset % total;
    const long long g = f + d / 2;
    const auto mark = [this, &walk, h, d, cellWidth](int photo, long long cellTop) {
        const CRect r = PhotoInCell(photo, cellWidth);
        walk.marked = photo;
        walk.markedRect = { r.left, static_cast<int>(std::max<long long>(cellTop + r.top, 0)), r.right,
            static_cast<int>(std::min<long long>(cellTop + r.bottom, d)) };
        walk.markedRect.bottom = std::max(walk.markedRect.bottom, walk.markedRect.top);
    };

    // The pool photo whose cell the window's top edge cuts: the pool's (f / h)-th, counted in
    // index order; while every thumbnail is in the pool, simply thumbnail f / h.
    const long long rank = f / h;
    int i = -1;
    if (total / h == thumbCount && rank < thumbCount && InPool(static_cast<int>(rank))) {
        i = static_cast<int>(rank);
    } else {
        long long seen = 0;
        for (int k = 0; i < 0 && k < thumbCount; ++k)
            if (InPool(k) && seen++ == rank)
                i = k;
    }
    if (i < 0)
        return walk; // the total is always the column's height, so f lies within one turn
    long long s = (rank + 1) * h;
    const int v = static_cast<int>(s - f);
    walk.pieces.push_back({ i, h - v, 0, v });
    if (g <= s)
        mark(i, v - h);

    // On down the window, round the pool as often as it takes.
    long long r = s - f;
    for (int j = (i + 1) % thumbCount;; j = (j + 1) % thumbCount) {
        if (!InPool(j))
            continue;
        const bool underMarker = s < g && g <= s + h;
        if (s + h <= f + d) {
            walk.pieces.push_back({ j, 0, static_cast<int>(r), h });
            if (underMarker)
                mark(j, r);
            r += h;
            s += h;
            continue;
        }
        if (s < f + d)
            walk.pieces.push_back({ j, 0, static_cast<int>(r), static_cast<int>(f + d - s) });
        if (underMarker)
            mark(j, r);
        break;
    }
    return walk;
}

void DrawState::SelectMarkedPhoto()
{
    const Reel& first = Strips().front();
    const StripWalk walk = WalkReel(first);
    if (!walk.walked)
        return; // an empty pool keeps the last selection
    selectedPhoto = walk.marked;
    const CRect& r = walk.markedRect;
    animRect = walk.marked < 0 ? CRect {}
                               : CRect { first.rect.left + r.left, first.rect.top + r.top,
                                     first.rect.left + r.right, first.rect.top + r.bottom };
}

void DrawState::StepMarker()
{
    markerPhase += markerStep;
    if (markerPhase >= 10)
        markerStep = -1;
    if (markerPhase <= 0)
        markerStep = 1;
}

int StripWidthFor(CSize screen)
{
    const int windowHeight = screen.cy - 200;
    return std::max(0, std::min(screen.cx / 4 - 100, windowHeight / 2 * 4 / 3));
}

void DrawState::LayoutStrip(CSize screen)
{
    stripWidth = StripWidthFor(screen);
    stripRect.left = screen.cx / 4 - stripWidth / 2;
    stripRect.top = 100;
    stripRect.right = stripRect.left + stripWidth;
    stripRect.bottom = screen.cy - 100;
}

void DrawState::LayoutButton(CSize client, CSize cell)
{
    const int cw = client.cx, ch = client.cy;
    const int bw = ScaledPiece(cell.cx, ch), bh = ScaledPiece(cell.cy, ch);
    buttonRect.left = (2 * cw) / 3 - bw / 2;
    buttonRect.top = ch / 3 - bh / 2;
    buttonRect.right = buttonRect.left + bw;
    buttonRect.bottom = buttonRect.top + bh;
}
