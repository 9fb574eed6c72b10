// The prize board's layout: every slot rectangle, the row height and the prize to draw next.
#include "engine/DrawState.h"

#include <cmath>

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

namespace {

// Between the lines of a row that wraps.
constexpr int LineGap = 6;

// How a row holds its slots: on one line, or wrapped onto several within the row.
struct RowFit {
    int lines = 1;
    int perLine = 1;
    int cellWidth = 0;
    int lineHeight = 0;
    long long card = 0; // the area of a card fitted into a cell
    int cardHeight = 0;
};

RowFit FitRow(int slots, int rowWidth, int rowHeight, CSize card)
{
    const auto fit = [&](int lines) {
        RowFit f;
        f.lines = lines;
        f.perLine = (slots + lines - 1) / lines;
        f.cellWidth = rowWidth / f.perLine - 10;
        f.lineHeight = lines == 1 ? rowHeight : (rowHeight - (lines - 1) * LineGap) / lines;
        const CSize fitted = ::FitIntoCell(card.cx, card.cy, f.cellWidth, f.lineHeight);
        f.card = static_cast<long long>(fitted.cx) * fitted.cy;
        f.cardHeight = fitted.cy;
        return f;
    };
    // One line, as the board has always been, while its cards are of a usable size: at least two
    // fifths of the row high.
    const RowFit one = fit(1);
    if (slots <= 1 || (one.cellWidth > 0 && one.cardHeight * 5 >= rowHeight * 2))
        return one;
    RowFit best = one;
    for (int lines = 2; lines <= slots && (rowHeight - (lines - 1) * LineGap) / lines >= 4; ++lines) {
        const RowFit f = fit(lines);
        if (f.card > best.card)
            best = f;
    }
    return best;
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
    const CSize card = placeholder.cx > 0 && placeholder.cy > 0 ? placeholder : CSize { 3, 4 };
    // Every row as high as the others, unless a row of many slots, wrapped, would then show faces
    // smaller than the room can recognise (a twentieth of the screen high): then each row's height follows
    // the square root of its slots, so a prize of hundreds gets the room its faces need and every
    // other row stays on screen.
    std::array<RowFit, MaxPrizes> fits;
    bool cramped = false;
    for (int i = 0; i < prizeCount; ++i) {
        prizeRowHeights[i] = boardRowHeight;
        fits[i] = FitRow(prizeSlots[i], rowWidth, boardRowHeight, card);
        cramped = cramped || (fits[i].lines > 1 && fits[i].cardHeight * 20 < H);
    }
    if (cramped && prizeCount > 1) {
        double weights = 0;
        for (int i = 0; i < prizeCount; ++i)
            weights += std::sqrt(static_cast<double>(prizeSlots[i]));
        const int free = (H - 200) - 20 * prizeCount;
        for (int i = 0; i < prizeCount; ++i) {
            prizeRowHeights[i] = std::max(1, static_cast<int>(free * std::sqrt(static_cast<double>(prizeSlots[i])) / weights));
            fits[i] = FitRow(prizeSlots[i], rowWidth, prizeRowHeights[i], card);
        }
    }
    currentPrize = -1;
    currentPrizeName.clear();
    int top = 50;
    for (int i = 0; i < prizeCount; ++i) {
        prizeRowTops[i] = top;
        const RowFit& f = fits[i];
        const int slots = prizeSlots[i];
        const int lineHeight = f.lines == 1 ? prizeRowHeights[i] : f.lineHeight;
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
            const int line = j / f.perLine, x = x0 + (j % f.perLine) * (f.cellWidth + 10);
            prizeSlotRects[i][j] = FitIntoCell(x, top + line * (lineHeight + LineGap), f.cellWidth, lineHeight, w, h);
        }
        prizeLineHeights[i] = lineHeight;
        top += prizeRowHeights[i] + 20;
    }
}
