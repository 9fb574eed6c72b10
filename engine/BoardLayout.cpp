// The prize board's layout: every slot rectangle, the row height and the prize to draw next.
#include "engine/DrawState.h"

namespace {

// The picture fitted into a cell, centred; a picture without a size, or a cell without room (a
// screen too low for its rows), gets an empty rectangle at the cell's centre.
CRect CentredInCell(int x, int top, int cellWidth, int rowHeight, int w, int h)
{
    if (w <= 0 || h <= 0 || cellWidth <= 0 || rowHeight <= 0) {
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

// Between the lines of a row that wraps, and between its cells: closer than on a line of their own.
constexpr int LineGap = 6;
constexpr int WrappedGap = 4;

// How a row holds its slots: on one line, or wrapped onto several within the row.
struct RowFit {
    int lines = 1;
    int perLine = 1;
    int cellWidth = 0;
    int gap = 10; // between cells
    int lineHeight = 0;
};

RowFit FitRow(int slots, int rowWidth, int rowHeight, CSize card)
{
    const auto fit = [&](int lines) {
        RowFit f;
        f.lines = lines;
        f.perLine = (slots + lines - 1) / lines;
        f.gap = lines == 1 ? 10 : WrappedGap;
        f.cellWidth = rowWidth / f.perLine - f.gap;
        f.lineHeight = lines == 1 ? rowHeight : (rowHeight - (lines - 1) * LineGap) / lines;
        return f;
    };
    const auto shown
        = [&](const RowFit& f) { return FitIntoCell(card.cx, card.cy, f.cellWidth, f.lineHeight); };
    // One line, as the board has always been, wherever its slots are large enough for a face.
    const RowFit one = fit(1);
    const CSize oneCard = shown(one);
    if (slots <= 1 || (one.cellWidth > 0 && std::min(oneCard.cx, oneCard.cy) >= MinReadableSlot))
        return one;
    // Below that a row wraps onto as many lines as give its cards the largest area.
    RowFit best = one;
    long long bestArea = one.cellWidth > 0 ? static_cast<long long>(oneCard.cx) * oneCard.cy : 0;
    for (int lines = 2; lines <= slots && (rowHeight - (lines - 1) * LineGap) / lines >= 4; ++lines) {
        const RowFit f = fit(lines);
        if (f.cellWidth <= 0)
            continue;
        const CSize c = shown(f);
        if (static_cast<long long>(c.cx) * c.cy > bestArea) {
            best = f;
            bestArea = static_cast<long long>(c.cx) * c.cy;
        }
    }
    return best;
}

} // namespace

bool DrawState::AnyoneMayWin(int prize) const
{
    if (prizeGroups[prize].empty() || stage.load(std::memory_order_acquire) < StageBoard)
        return true;
    for (int k = 0; k < thumbCount; ++k)
        if (thumbs[k] && photoStatus[k] == PhotoInPool && MayWin(k, prize))
            return true;
    return false;
}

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
    // Rows from 50 pixels down to the foot the hints keep (150 pixels at 1080 lines, in proportion
    // on taller screens), all of one height.
    boardRowHeight = (H - 50 - ScaledPiece(150, H)) / prizeCount - 20;
    const CSize card = placeholder.cx > 0 && placeholder.cy > 0 ? placeholder : CSize { 3, 4 };
    currentPrize = -1;
    currentPrizeName.clear();
    int top = 50;
    for (int i = 0; i < prizeCount; ++i) {
        prizeRowTops[i] = top;
        const RowFit f = FitRow(prizeSlots[i], rowWidth, boardRowHeight, card);
        for (int j = 0; j < prizeSlots[i]; ++j) {
            // An empty slot has the placeholder's shape, a won one its winner's thumbnail's.
            const int k = prizeWinners[i][j];
            CSize picture = placeholder;
            if (k >= 0 && thumbs[k])
                picture = { thumbs[k]->GetWidth(), thumbs[k]->GetHeight() };
            if (k < 0 && currentPrize == -1 && AnyoneMayWin(i)) {
                currentPrize = i;
                currentPrizeName = prizeNames[i];
            }
            const int line = j / f.perLine, x = x0 + (j % f.perLine) * (f.cellWidth + f.gap);
            prizeSlotRects[i][j] = CentredInCell(
                x, top + line * (f.lineHeight + LineGap), f.cellWidth, f.lineHeight, picture.cx, picture.cy);
        }
        prizeLineHeights[i] = f.lineHeight;
        top += boardRowHeight + 20;
    }
    // The pool follows the prize to draw: one that only some groups may win draws from their
    // people alone. While the photos load, the loader makes the column.
    if (stage.load(std::memory_order_acquire) >= StageBoard) {
        if (const int total = ComputeStripTotal(); total != stripTotal) {
            stripTotal = total;
            if (stripTotal > 0)
                stripOffset %= stripTotal;
        }
    }
}
