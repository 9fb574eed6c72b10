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

// Between the lines of a row that wraps, and between its cards: closer than on a line of their own.
constexpr int LineGap = 6;
constexpr int WrappedGap = 4;

// How a row holds its slots: on one line, or wrapped onto several within the row.
struct RowFit {
    int lines = 1;
    int perLine = 1;
    int cellWidth = 0;
    int gap = 10; // between cells
    int lineHeight = 0;
    long long card = 0; // the area of a card fitted into a cell
    int cardHeight = 0;
};

RowFit FitRow(int slots, int rowWidth, int rowHeight, CSize card, int usableHeight)
{
    const auto fit = [&](int lines) {
        RowFit f;
        f.lines = lines;
        f.perLine = (slots + lines - 1) / lines;
        f.gap = lines == 1 ? 10 : WrappedGap;
        f.cellWidth = rowWidth / f.perLine - f.gap;
        f.lineHeight = lines == 1 ? rowHeight : (rowHeight - (lines - 1) * LineGap) / lines;
        const CSize fitted = FitIntoCell(card.cx, card.cy, f.cellWidth, f.lineHeight);
        f.card = static_cast<long long>(fitted.cx) * fitted.cy;
        f.cardHeight = fitted.cy;
        return f;
    };
    // One line, as the board has always been, while its cards are of a usable size.
    const RowFit one = fit(1);
    if (slots <= 1 || (one.cellWidth > 0 && one.cardHeight >= usableHeight))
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
    // Rows from 50 pixels down to the foot the hints keep (150 pixels at 1080 lines, in proportion
    // on taller screens).
    const int rowsHeight = H - 50 - ScaledPiece(150, H);
    boardRowHeight = rowsHeight / prizeCount - 20;
    const CSize card = placeholder.cx > 0 && placeholder.cy > 0 ? placeholder : CSize { 3, 4 };
    // Every row as high as the others, unless a row of many slots, wrapped, would then show faces
    // smaller than the room can recognise: then the rows share the
    // height so that every card on the board is as large as it can be, and every row stays on screen.
    const int usable = H / 20; // a card's height a face is still recognised in
    std::array<RowFit, MaxPrizes> fits;
    bool cramped = false;
    for (int i = 0; i < prizeCount; ++i) {
        prizeRowHeights[i] = boardRowHeight;
        fits[i] = FitRow(prizeSlots[i], rowWidth, boardRowHeight, card, usable);
        cramped = cramped || (fits[i].lines > 1 && fits[i].cardHeight < usable);
    }
    if (cramped && prizeCount > 1) {
        // The largest card every row can show at once: each row as high as its lines of such cards
        // need, what is left shared out evenly.
        const int free = rowsHeight - 20 * prizeCount;
        const auto need = [&](int i, int cardHeight) {
            const int cardWidth = std::max(1, static_cast<int>(static_cast<long long>(cardHeight) * card.cx / card.cy));
            const int perLine = std::max(1, rowWidth / (cardWidth + WrappedGap));
            const int lines = (prizeSlots[i] + perLine - 1) / perLine;
            return lines * cardHeight + (lines - 1) * LineGap;
        };
        const auto total = [&](int cardHeight) {
            long long sum = 0;
            for (int i = 0; i < prizeCount; ++i)
                sum += need(i, cardHeight);
            return sum;
        };
        int low = 1, high = std::max(1, free);
        while (low < high) {
            const int mid = (low + high + 1) / 2;
            if (total(mid) <= free)
                low = mid;
            else
                high = mid - 1;
        }
        const int spare = static_cast<int>(std::max<long long>(0, free - total(low))) / prizeCount;
        for (int i = 0; i < prizeCount; ++i) {
            prizeRowHeights[i] = need(i, low) + spare;
            fits[i] = FitRow(prizeSlots[i], rowWidth, prizeRowHeights[i], card, usable);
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
            // Every slot keeps its card's shape: a winner is shown on it, so a row of winners is as
            // even as a row of cards.
            if (prizeWinners[i][j] < 0 && currentPrize == -1) {
                currentPrize = i;
                currentPrizeName = prizeNames[i];
            }
            const int line = j / f.perLine, x = x0 + (j % f.perLine) * (f.cellWidth + f.gap);
            prizeSlotRects[i][j] = CentredInCell(
                x, top + line * (lineHeight + LineGap), f.cellWidth, lineHeight, placeholder.cx, placeholder.cy);
        }
        prizeLineHeights[i] = lineHeight;
        top += prizeRowHeights[i] + 20;
    }
}

CRect DrawState::WinnerPhotoRect(int prize, int slot) const
{
    // Inside the card's frame and above the winner's name, so that the name never covers a face:
    // the photo fitted whole and centred.
    const CRect& card = prizeSlotRects[prize][slot];
    const int k = prizeWinners[prize][slot];
    const int margin = std::max(1, std::min(card.Width(), card.Height()) / 16);
    const int lh = prizeLineHeights[prize];
    const int nameTop = (card.top + card.bottom) / 2 + 4 * lh / 10 - lh / 10;
    CRect room { card.left + margin, card.top + margin, card.right - margin, std::min(card.bottom - margin, nameTop) };
    if (room.Height() < card.Height() / 2) // a card too flat for a line of its own: the name lies over it
        room.bottom = card.bottom - margin;
    if (k < 0 || room.Width() <= 0 || room.Height() <= 0)
        return card;
    const CSize fit = FitIntoCell(thumbs[k]->GetWidth(), thumbs[k]->GetHeight(), room.Width(), room.Height());
    const int left = room.left + (room.Width() - fit.cx) / 2;
    const int top = room.top + (room.Height() - fit.cy) / 2;
    return { left, top, left + fit.cx, top + fit.cy };
}
