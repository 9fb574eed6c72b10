// The prize board's layout: every slot rectangle, the row height and the prize to draw next.
#include "engine/DrawState.h"

namespace {

// The picture fitted into a cell, centred; a picture without a size gets an empty rectangle
// at the cell's centre.
CRect FitIntoCell(int x, int top, int cellWidth, int rowHeight, int w, int h)
{
    if (w <= 0 || h <= 0) {
        const int cx = x + cellWidth / 2, cy = top + rowHeight / 2;
        return { cx, cy, cx, cy };
    }
    long long dh = static_cast<long long>(h) * cellWidth / w;
    long long dw = cellWidth;
    if (dh > rowHeight) {
        dh = rowHeight;
        dw = static_cast<long long>(w) * rowHeight / h;
    }
    return { static_cast<int>(x + (cellWidth - dw) / 2), static_cast<int>(top + (rowHeight - dh) / 2),
        static_cast<int>(x + (cellWidth + dw) / 2), static_cast<int>(top + (dh + rowHeight) / 2) };
}

} // namespace

void DrawState::LayoutBoard(CSize client, CSize placeholder)
{
    const int W = client.cx, H = client.cy;
    if (prizeCount == 0) {
        currentPrize = -1;
        currentPrizeName.clear();
        return;
    }
    const int x0 = (W - 100) / 4;
    const int rowWidth = (3 * W - 300) / 4;
    boardRowHeight = (H - 200) / prizeCount - 20;
    const int rh = boardRowHeight;
    currentPrize = -1;
    currentPrizeName.clear();
    int top = 50;
    for (int i = 0; i < prizeCount; ++i) {
        const int slots = prizeSlots[i];
        const int cellWidth = rowWidth / slots - 10;
        int x = x0;
        for (int j = 0; j < slots; ++j) {
            const int k = prizeWinners[i][j];
            int w, h;
            if (k >= 0) {
                w = thumbs[k]->GetWidth();
                h = thumbs[k]->GetHeight();
            } else {
                w = placeholder.cx;
                h = placeholder.cy;
                if (currentPrize == -1) {
                    currentPrize = i;
                    currentPrizeName = prizeNames[i];
                }
            }
            prizeSlotRects[i][j] = FitIntoCell(x, top, cellWidth, rh, w, h);
            x += cellWidth + 10;
        }
        top += rh + 20;
    }
}
