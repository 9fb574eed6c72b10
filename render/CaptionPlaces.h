// Where the board's and the announcement's captions are asked to fit: the height asked for and the
// width allowed. The painter draws them so, and the rehearsal measures them so.
#pragma once

#include "engine/DrawState.h"

#include <algorithm>

struct CaptionFit {
    int fontHeight = 0;
    int maxWidth = 0;
};

// A prize's name at the left of its row: half the row high (a row taller than the others, for a
// prize of many slots, keeps the others' size), within the names' column.
inline CaptionFit PrizeNameFit(const DrawState& board, int prize, int W)
{
    return { std::min(board.prizeRowHeights[prize], board.boardRowHeight) / 2, (W - 100) / 4 };
}

// The hints at the foot of the board and of the reveal, and the board's notice: 50 and 32 pixels
// high at 1080 lines, in proportion on taller screens.
inline CaptionFit HintFit(CSize screen) { return { ScaledPiece(50, screen.cy), screen.cx }; }
inline CaptionFit NoticeFit(CSize screen) { return { ScaledPiece(32, screen.cy), screen.cx }; }
// The volume in the bottom right corner, for a moment after it changes.
inline CaptionFit SoundStateFit(CSize screen) { return { ScaledPiece(40, screen.cy), ScaledPiece(280, screen.cy) }; }

// "下面抽取“…”" beside the one strip.
inline CaptionFit AnnouncementFit(CSize screen) { return { screen.cy / 5, screen.cx / 2 }; }

// A winner's name on their slot: a fifth of the slot's line high, within the slot.
inline CaptionFit WinnerNameFit(const DrawState& board, int prize, const CRect& slot)
{
    return { board.prizeLineHeights[prize] / 5, slot.Width() };
}
