// Where the board's and the announcement's captions are asked to fit: the height asked for and the
// width allowed. The painter draws them so, and the rehearsal measures them so.
#pragma once

#include "engine/DrawState.h"

#include <algorithm>

struct CaptionFit {
    int fontHeight = 0;
    int maxWidth = 0;
};

// A prize's name at the left of its row: half the row high, within the names' column.
inline CaptionFit PrizeNameFit(const DrawState& board, int W)
{
    return { board.boardRowHeight / 2, (W - 100) / 4 };
}

// The hints at the foot of the board and of the reveal, and the board's notice: 50 and 32 pixels
// high at 1080 lines, in proportion on taller screens.
inline CaptionFit HintFit(CSize screen) { return { ScaledPiece(50, screen.cy), screen.cx }; }
inline CaptionFit NoticeFit(CSize screen) { return { ScaledPiece(32, screen.cy), screen.cx }; }
// The volume in the bottom right corner, for a moment after it changes.
inline CaptionFit SoundStateFit(CSize screen)
{
    return { ScaledPiece(40, screen.cy), ScaledPiece(280, screen.cy) };
}

// "下面抽取“…”" beside the one strip.
inline CaptionFit AnnouncementFit(CSize screen) { return { screen.cy / 5, screen.cx / 2 }; }

// A winner's name over the lower part of their slot: a fifth of the slot's line high, within the
// slot, and never lower or larger than the slot's picture allows (a slot much flatter than its line
// would otherwise leave the name floating below it).
inline CaptionFit WinnerNameFit(const DrawState& board, int prize, const CRect& slot)
{
    return { std::min(board.prizeLineHeights[prize], slot.Height()) / 5, slot.Width() };
}
inline CPoint WinnerNameCentre(const DrawState& board, int prize, const CRect& slot)
{
    const int cy = (slot.top + slot.bottom) / 2;
    return { (slot.left + slot.right) / 2,
        std::min(cy + 4 * board.prizeLineHeights[prize] / 10, slot.bottom - slot.Height() / 10) };
}
