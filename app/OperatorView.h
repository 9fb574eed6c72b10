// The operator's view: on a second display, an ordinary window beside the draw that tells the
// operator where the draw stands (the prize, the pool, the next key and what it does, the last
// winners, the record, the volume) and withdraws a winner with two clicks. It never takes the
// keyboard: the keys act on the draw whichever window has them.
#pragma once

#include "engine/DrawState.h"
#include "gfx/Canvas.h"

#include <vector>

// The last winners the view lists, newest first.
constexpr size_t OperatorWinnerRows = 5;

struct OperatorWinner {
    DrawnWinner won;
    CString name;
    CString prize;
    bool withdrawable = false; // in their slot on the board, where a withdrawal may be made
    friend bool operator==(const OperatorWinner&, const OperatorWinner&) = default;
};

// What the view shows: read from the draw each tick, drawn again only when it changes.
struct OperatorPage {
    CString prize; // the prize the next draw is for; empty once every slot is filled
    int slots = 0;
    int slotsLeft = 0;
    int pool = 0; // people who may still be drawn
    int eligible = -1; // of them, those the prize's groups allow; -1 for a prize open to all
    CString groups; // the prize's groups, "、" between them
    CString key; // the key that moves the draw on now; empty while no key does
    CString action; // what it does, or what the draw waits for
    std::vector<OperatorWinner> winners;
    int armed = -1; // the row whose withdrawal waits for its second click, or -1
    CString record; // the record's file name, and whether every line is on disk
    bool recordSaved = true;
    int volume = 0;
    bool muted = false;
    friend bool operator==(const OperatorPage&, const OperatorPage&) = default;
};

// The page for the draw as it stands. `wins` are the evening's winners in the order drawn; those
// withdrawn since are left out. `armed` is the win whose withdrawal was asked once (none for
// none); `pendingLines` the record's lines the disk has not taken yet.
OperatorPage ReadOperatorPage(const DrawState& draw, const std::vector<DrawnWinner>& wins,
    const std::optional<DrawnWinner>& armed, const CString& recordName, size_t pendingLines);

// Each winner row's withdraw button on a page of `size`.
std::vector<CRect> OperatorWithdrawButtons(CSize size, size_t rows);

// The whole page, over the canvas.
void DrawOperatorPage(CCanvas& dc, const OperatorPage& page);
