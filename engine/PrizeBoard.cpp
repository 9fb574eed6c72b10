// The prize board's rules: the winner's placement, the enlarged view of a won slot, and the
// enlarged photo's flight across the board.
#include "engine/DrawState.h"

#include <cstdlib>

namespace {

// One step of one edge toward its target: half the way, then a snap within 10 pixels.
int StepEdge(int c, int t)
{
    if (c != t)
        c += (t - c) / 2;
    if (std::abs(t - c) < 10)
        c = t;
    return c;
}

// One step of a photo's flight across the board.
CRect FlyStep(const CRect& rect, const CRect& target)
{
    return { StepEdge(rect.left, target.left), StepEdge(rect.top, target.top),
        StepEdge(rect.right, target.right), StepEdge(rect.bottom, target.bottom) };
}

} // namespace

namespace {

int FirstEmptySlot(const DrawState& state, int prize)
{
    if (prize < 0 || prize >= state.prizeCount)
        return -1;
    for (int j = 0; j < state.prizeSlots[prize]; ++j)
        if (state.prizeWinners[prize][j] < 0)
            return j;
    return -1;
}

} // namespace

int DrawState::WinnerSlot() const { return FirstEmptySlot(*this, currentPrize); }

void DrawState::PlaceWinner(CSize client, CSize placeholder)
{
    // The one strip's winner flies from the reveal in animRect to slotTargetRect; the winners of a
    // press of several each in their own view.
    const int p = currentPrize, j = WinnerSlot();
    if (winnerViews.empty() && j >= 0 && selectedPhoto >= 0)
        prizeWinners[p][j] = selectedPhoto;
    for (const WinnerView& view : winnerViews)
        if (view.won.slot >= 0)
            prizeWinners[view.won.prize][view.won.slot] = view.won.photo;
    LayoutBoard(client, placeholder);
    if (winnerViews.empty()) {
        if (j >= 0)
            slotTargetRect = prizeSlotRects[p][j];
        return;
    }
    std::erase_if(winnerViews, [](const WinnerView& view) { return view.won.slot < 0; });
    for (WinnerView& view : winnerViews)
        view.target = prizeSlotRects[view.won.prize][view.won.slot];
    selectedPhoto = PhotoBackInSlot;
}

namespace {

// The win each withdrawal takes back, by index into `wins` (-1: none): the win in the slot the
// withdrawal names, else that person's last win before it, else their first after it (a
// spreadsheet may have sorted the lines). Each win is taken back once at most.
std::vector<int> WithdrawnWins(const std::vector<RecordedWin>& wins)
{
    std::vector<int> takes(wins.size(), -1);
    std::vector<char> taken(wins.size(), 0);
    for (size_t w = 0; w < wins.size(); ++w) {
        if (!wins[w].withdrawn)
            continue;
        const auto candidate
            = [&](size_t n) { return !wins[n].withdrawn && !taken[n] && wins[n].photo == wins[w].photo; };
        int found = -1;
        for (size_t n = 0; n < wins.size() && found < 0; ++n)
            if (candidate(n) && wins[n].prize == wins[w].prize && wins[n].slot == wins[w].slot)
                found = static_cast<int>(n);
        for (size_t n = w; n-- > 0 && found < 0;)
            if (candidate(n))
                found = static_cast<int>(n);
        for (size_t n = w + 1; n < wins.size() && found < 0; ++n)
            if (candidate(n))
                found = static_cast<int>(n);
        if (found >= 0)
            taken[static_cast<size_t>(found)] = 1;
        takes[w] = found;
    }
    return takes;
}

} // namespace

std::vector<RestoreFate> DrawState::RestoreWinners(const std::vector<RecordedWin>& wins)
{
    // Withdrawals first: the win each takes back never reaches the board, whatever the lines'
    // order, so that it never pushes the person drawn in its place off.
    std::vector<RestoreFate> fates(wins.size(), RestoreFate::NoSlot);
    std::vector<char> takenBack(wins.size(), 0), withdrawnPhoto(static_cast<size_t>(thumbCount), 0);
    const std::vector<int> takes = WithdrawnWins(wins);
    for (size_t w = 0; w < wins.size(); ++w) {
        if (!wins[w].withdrawn)
            continue;
        if (takes[w] < 0 || wins[w].photo < 0 || wins[w].photo >= thumbCount) {
            fates[w] = RestoreFate::NeverWon;
            continue;
        }
        fates[w] = RestoreFate::Withdrawal;
        takenBack[static_cast<size_t>(takes[w])] = 1;
        fates[static_cast<size_t>(takes[w])] = RestoreFate::Withdrawn;
        withdrawnPhoto[static_cast<size_t>(wins[w].photo)] = 1;
    }
    // A win line written twice is taken back with its first copy.
    for (size_t n = 0; n < wins.size(); ++n)
        for (size_t m = 0; m < wins.size() && !takenBack[n]; ++m)
            if (takenBack[m] && m != n && !wins[n].withdrawn && wins[n].photo == wins[m].photo
                && wins[n].prize == wins[m].prize && wins[n].slot == wins[m].slot) {
                takenBack[n] = 1;
                fates[n] = RestoreFate::Repeat;
            }
    // Every other winner first in the slot it names, so that a line naming a slot it cannot have
    // (gone, or another's) never pushes the rightful winner of a later line off the board.
    std::vector<char> seen(static_cast<size_t>(thumbCount), 0), waiting(wins.size(), 0);
    for (size_t n = 0; n < wins.size(); ++n) {
        const RecordedWin& w = wins[n];
        if (w.withdrawn || takenBack[n] || w.photo < 0 || w.photo >= thumbCount)
            continue;
        const bool known = w.prize >= 0 && w.prize < prizeCount;
        const bool slotHere = known && w.slot >= 0 && w.slot < prizeSlots[w.prize];
        if ((seen[w.photo] && !allowRepeat) || (slotHere && prizeWinners[w.prize][w.slot] == w.photo)) {
            fates[n] = RestoreFate::Repeat;
            continue;
        }
        seen[w.photo] = 1;
        if (!allowRepeat)
            photoStatus[w.photo] = PhotoWon;
        if (slotHere && prizeWinners[w.prize][w.slot] < 0) {
            prizeWinners[w.prize][w.slot] = w.photo;
            fates[n] = RestoreFate::InSlot;
        } else {
            waiting[n] = known && !slotHere;
        }
    }
    // A slot the prize no longer has: its first empty one, if any is left.
    for (size_t n = 0; n < wins.size(); ++n) {
        const int j = waiting[n] ? FirstEmptySlot(*this, wins[n].prize) : -1;
        if (j >= 0) {
            prizeWinners[wins[n].prize][j] = wins[n].photo;
            fates[n] = RestoreFate::InSlot;
        }
    }
    // Out of the pool for the evening, whether or not a winner may win again.
    for (int k = 0; k < thumbCount; ++k)
        if (withdrawnPhoto[static_cast<size_t>(k)])
            photoStatus[k] = PhotoWithdrawn;
    stripTotal = ComputeStripTotal();
    if (stripTotal > 0)
        stripOffset %= stripTotal;
    return fates;
}

void DrawState::ToggleBoardZoom(CPoint point, CSize client, const EnlargePhoto& enlarge)
{
    withdrawArmed = false;
    if (boardZoomActive != 0) {
        boardZoomActive = 0;
        return;
    }
    const int W = client.cx, H = client.cy;
    for (int i = 0; i < prizeCount; ++i) {
        int j = 0;
        while (j < prizeSlots[i] && !prizeSlotRects[i][j].PtInRect(point))
            ++j;
        if (j == prizeSlots[i] || prizeWinners[i][j] < 0)
            continue;
        const int k = prizeWinners[i][j];
        slotTargetRect = animRect = prizeSlotRects[i][j];
        selectedPhoto = k;
        zoomImage.reset();
        CImage enlarged = enlarge ? enlarge(k) : CImage();
        if (enlarged.IsNull())
            continue;
        const int fw = enlarged.GetWidth(), fh = enlarged.GetHeight();
        boardZoomRect = { W / 2 - fw / 2, H / 2 - fh / 2, W / 2 - fw / 2 + fw, H / 2 - fh / 2 + fh };
        zoomImage = std::make_unique<CImage>(std::move(enlarged));
        boardZoomActive = 1;
        zoomPrize = i;
        zoomSlot = j;
        currentPrizeName = prizeNames[i];
    }
}

void DrawState::StepBoard()
{
    animRect = FlyStep(animRect, BoardTarget());
    // The arrival is judged against the slot, also while the view is open.
    if (animRect == slotTargetRect) {
        zoomImage.reset();
        selectedPhoto = PhotoBackInSlot;
    }
    // The winners of a press of several, each on its way to its own slot.
    for (WinnerView& view : winnerViews)
        view.rect = FlyStep(view.rect, view.target);
    std::erase_if(winnerViews, [](const WinnerView& view) { return view.rect == view.target; });
}

std::optional<DrawnWinner> DrawState::PressDelete(CSize client, CSize placeholder)
{
    const bool open = stage.load(std::memory_order_acquire) == StageBoard && boardZoomActive == 1
        && zoomPrize >= 0 && zoomPrize < prizeCount && zoomSlot >= 0 && zoomSlot < prizeSlots[zoomPrize]
        && prizeWinners[zoomPrize][zoomSlot] >= 0;
    if (!open || !withdrawArmed) {
        withdrawArmed = open;
        return std::nullopt;
    }
    withdrawArmed = false;
    return WithdrawWinner(zoomPrize, zoomSlot, client, placeholder);
}

std::optional<DrawnWinner> DrawState::WithdrawWinner(int prize, int slot, CSize client, CSize placeholder)
{
    if (stage.load(std::memory_order_acquire) != StageBoard || prize < 0 || prize >= prizeCount || slot < 0
        || slot >= prizeSlots[prize] || prizeWinners[prize][slot] < 0)
        return std::nullopt;
    // Not in the room: the slot is empty again, and the person out of the pool for the evening,
    // whether or not a winner may win again.
    withdrawArmed = false;
    const DrawnWinner withdrawn { prizeWinners[prize][slot], prize, slot };
    prizeWinners[prize][slot] = -1;
    photoStatus[withdrawn.photo] = PhotoWithdrawn;
    std::erase_if(winnerViews, [&](const WinnerView& view) { return view.won.photo == withdrawn.photo; });
    // The board is laid out again and its slots may move: an open view closes, and the one strip's
    // winner on its way to their slot is in it at once.
    boardZoomActive = 0;
    zoomImage.reset();
    zoomPrize = zoomSlot = -1;
    selectedPhoto = PhotoBackInSlot;
    LayoutBoard(client, placeholder);
    animRect = slotTargetRect = prizeSlotRects[withdrawn.prize][withdrawn.slot];
    stripTotal = ComputeStripTotal();
    if (stripTotal > 0)
        stripOffset %= stripTotal;
    return withdrawn;
}
