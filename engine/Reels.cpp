// A press of several winners: a strip each, side by side like the reels of a slot machine, started
// together and stopped one after another; then every winner of the press revealed together and
// flown to their slots.
#include "engine/DrawState.h"
#include "engine/Random.h"

#include <algorithm>
#include <climits>

namespace {

// The frame round a strip's window reaches 45 pixels past it on each side, and 35 above and below.
constexpr int FrameReach = 90;
constexpr int FrameRise = 35;
// Ticks between one strip starting to slow and the next (about two thirds of a second).
constexpr int StaggerTicks = 20;

// The narrowest cell a face is still recognised in from the back of the room: 13 % of the screen's
// height (140 pixels across at 1080 lines).
int MinReelCell(CSize client) { return client.cy * 13 / 100; }

int EmptySlots(const DrawState& state, int prize)
{
    if (prize < 0 || prize >= state.prizeCount)
        return 0;
    return static_cast<int>(std::count(
        state.prizeWinners[prize].get(), state.prizeWinners[prize].get() + state.prizeSlots[prize], -1));
}

int PoolSize(const DrawState& state)
{
    int pool = 0;
    for (int k = 0; k < state.thumbCount; ++k)
        pool += state.InPool(k);
    return pool;
}

} // namespace

CRect RevealPhotoBox(const CRect& place)
{
    return { place.left, place.top, place.right, place.bottom - place.Height() / 6 };
}

int ReelsThatFit(CSize client) { return std::max(1, (client.cx - 100) / (MinReelCell(client) + FrameReach)); }

std::vector<CRect> RevealPlaces(CSize client, int n)
{
    std::vector<CRect> places;
    if (n <= 0)
        return places;
    // Below the congratulation, above the restart hint; as many columns as give the largest photos.
    const int W = client.cx, H = client.cy;
    // The hint's line at the foot grows with the screen: 110 pixels at 1080 lines, 260 at 2160.
    const int top = H * 15 / 100, bottom = H - std::max(110, H * 12 / 100), left = 50, right = W - 50;
    int bestCols = 1;
    long long bestSide = -1;
    for (int cols = 1; cols <= n; ++cols) {
        const int rows = (n + cols - 1) / cols;
        const int w = (right - left) / cols - 30, h = (bottom - top) / rows - 20;
        // A 4:3 photo fitted into the place less its name's line.
        const long long side = std::min<long long>(w, (h - h / 6) * 4LL / 3);
        if (side > bestSide) {
            bestSide = side;
            bestCols = cols;
        }
    }
    const int cols = bestCols, rows = (n + cols - 1) / cols;
    const int w = (right - left) / cols, h = (bottom - top) / rows;
    for (int i = 0; i < n; ++i) {
        const int row = i / cols, col = i % cols;
        const int inRow = std::min(cols, n - row * cols);
        const int x = (W - inRow * w) / 2 + col * w;
        const int y = top + row * h;
        places.push_back({ x + 15, y + 10, x + w - 15, y + h - 10 });
    }
    return places;
}

int DrawState::WinnersNextPress(CSize client) const
{
    if (currentPrize < 0 || currentPrize >= prizeCount)
        return 1;
    const int n = std::min({ prizePerPress[currentPrize], EmptySlots(*this, currentPrize), PoolSize(*this),
        ReelsThatFit(client) });
    return std::max(1, n);
}

void DrawState::SetOutReels(CSize client, int n)
{
    reels.assign(static_cast<size_t>(n), Reel {});
    reelTicks = 0;
    const int W = client.cx, H = client.cy;
    // As wide as the one strip at most; across the screen, centred, under the prize's announcement.
    const int cell = std::max(1, std::min(stripWidth, (W - 100) / n - FrameReach));
    // The button stands at the right, a fifth of the way down; the strips' frames begin below it and
    // end above the background's foot (100 pixels at 1080 lines, in proportion on taller screens).
    const int bw = buttonRect.Width(), bh = buttonRect.Height();
    reelButtonRect = { W - 60 - bw, H * 20 / 100 - bh / 2, W - 60, H * 20 / 100 - bh / 2 + bh };
    const int top = std::max(H * 30 / 100, reelButtonRect.bottom + FrameRise + ScaledPiece(5, H));
    const int bottom = H - ScaledPiece(100, H);
    const int left = (W - n * (cell + FrameReach)) / 2 + FrameReach / 2;
    const long long pool = PoolSize(*this);
    for (int i = 0; i < n; ++i) {
        Reel& reel = reels[static_cast<size_t>(i)];
        const int x = left + i * (cell + FrameReach);
        reel.rect = { x, top, x + cell, bottom };
        reel.total = static_cast<int>(std::min<long long>(pool * reel.CellHeight(), INT_MAX));
        reel.offset = reel.total > 0 ? static_cast<int>(RandomBelow(reel.total)) : 0;
    }
}

void DrawState::StepReels(TickReport& report)
{
    const int s = stage.load(std::memory_order_acquire);
    if (s == StageAccelerate) {
        stopTicks = 0;
        for (Reel& reel : reels)
            reel.offset = MoveOn(reel.offset, stripSpeed, reel.total);
        stripSpeed = SpedUp(stripSpeed);
        if (AtTopSpeed(stripSpeed))
            stage = StageFullSpeed;
        return;
    }
    if (s == StageFullSpeed) {
        for (Reel& reel : reels)
            reel.offset = MoveOn(reel.offset, stripSpeed, reel.total);
        return;
    }
    if (s != StageDecelerate)
        return;
    ++reelTicks;
    std::vector<int> emptySlots;
    for (int j = 0; currentPrize >= 0 && j < prizeSlots[currentPrize]; ++j)
        if (prizeWinners[currentPrize][j] < 0)
            emptySlots.push_back(j);
    std::vector<int> drawn; // the winners of the strips to the left, known once each slows
    for (size_t i = 0; i < reels.size(); ++i) {
        Reel& reel = reels[i];
        if (!reel.slowing && reelTicks > static_cast<int>(i) * StaggerTicks) {
            // Its column now leaves out the winners to its left, and it is put (unseen at full
            // speed) where, slowing, it stands on a place of that column the draw's generator
            // chose: each photo left is equally likely to stop under its marker.
            reel.slowing = true;
            reel.taken = drawn;
            long long column = 0;
            for (int k = 0; k < thumbCount; ++k)
                column += InPool(k) && std::find(drawn.begin(), drawn.end(), k) == drawn.end();
            const int h = reel.CellHeight();
            column = h > 0 ? std::min<long long>(column, INT_MAX / h) : 0;
            reel.total = static_cast<int>(column * h);
            reel.speed = stripSpeed;
            reel.offset = reel.total > 0
                ? LandingOffset(static_cast<int>(drawRandom.Below(static_cast<uint64_t>(column))), h,
                    reel.rect.Height(), reel.speed, reel.total)
                : 0;
            reel.drawn = drawRandom.Taken();
            if (reel.total > 0) {
                Reel standing = reel;
                standing.offset = StandingOffset(reel.offset, reel.speed, reel.total);
                reel.winner = WalkReel(standing).marked;
            }
        }
        if (!reel.slowing) {
            reel.offset = MoveOn(reel.offset, stripSpeed, reel.total);
        } else if (!reel.stopped && SlowToStop(reel.offset, reel.speed, reel.total, reel.stopTicks)) {
            reel.stopped = true;
            reel.winner = WalkReel(reel).marked;
            const int slot = i < emptySlots.size() ? emptySlots[i] : -1;
            report.stopped.push_back(
                { reel.winner, slot >= 0 ? currentPrize : -1, slot, stopPresses, reel.drawn });
        }
        if (reel.winner >= 0)
            drawn.push_back(reel.winner);
    }
}

bool DrawState::ReelsStopped() const
{
    return !reels.empty()
        && std::all_of(reels.begin(), reels.end(), [](const Reel& reel) { return reel.stopped; });
}

void DrawState::RevealWinners(CSize client, const std::function<CImage(int photo, CSize box)>& enlarge)
{
    const std::vector<CRect> places = RevealPlaces(client, static_cast<int>(reels.size()));
    std::vector<int> emptySlots;
    for (int j = 0; currentPrize >= 0 && j < prizeSlots[currentPrize]; ++j)
        if (prizeWinners[currentPrize][j] < 0)
            emptySlots.push_back(j);
    winnerViews.clear();
    for (size_t i = 0; i < reels.size(); ++i) {
        const Reel& reel = reels[i];
        if (reel.winner < 0)
            continue;
        WinnerView view;
        const int slot = i < emptySlots.size() ? emptySlots[i] : -1;
        view.won = { reel.winner, slot >= 0 ? currentPrize : -1, slot };
        const CRect box = RevealPhotoBox(places[i]);
        CImage image = enlarge ? enlarge(reel.winner, CSize { box.Width(), box.Height() }) : CImage();
        const CThumbnail& thumb = *thumbs[reel.winner];
        const CSize size = image.IsNull() ? FitIntoCell(std::max(thumb.GetWidth(), 1),
                               std::max(thumb.GetHeight(), 1), box.Width(), box.Height())
                                          : CSize { image.GetWidth(), image.GetHeight() };
        const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
        view.target
            = { cx - size.cx / 2, cy - size.cy / 2, cx - size.cx / 2 + size.cx, cy - size.cy / 2 + size.cy };
        const CRect marked = WalkReel(reel).markedRect;
        view.rect = { reel.rect.left + marked.left, reel.rect.top + marked.top, reel.rect.left + marked.right,
            reel.rect.top + marked.bottom };
        if (!image.IsNull())
            view.image = std::make_shared<CImage>(std::move(image));
        winnerViews.push_back(std::move(view));
        // Each has won whether or not a picture of them can be shown.
        if (!allowRepeat)
            photoStatus[reel.winner] = PhotoWon;
    }
    reels.clear();
    stopTicks = 0;
    revealTicks = 0;
    zoomImage.reset();
    selectedPhoto = -1;
    stage = StageReveal;
    stripTotal = ComputeStripTotal();
    if (stripTotal > 0)
        stripOffset %= stripTotal;
}

void DrawState::PlaceWinners(CSize client, CSize placeholder)
{
    for (const WinnerView& view : winnerViews)
        if (view.won.slot >= 0)
            prizeWinners[view.won.prize][view.won.slot] = view.won.photo;
    LayoutBoard(client, placeholder);
    std::erase_if(winnerViews, [](const WinnerView& view) { return view.won.slot < 0; });
    for (WinnerView& view : winnerViews)
        view.target = prizeSlotRects[view.won.prize][view.won.slot];
    selectedPhoto = PhotoBackInSlot;
}

bool DrawState::InFlight(int photo) const
{
    return std::any_of(winnerViews.begin(), winnerViews.end(),
        [photo](const WinnerView& v) { return v.won.photo == photo; });
}
