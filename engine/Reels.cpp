// The strips of a draw: the one strip, or a strip for each winner of a press of several, side by
// side like the reels of a slot machine. They start and speed up together and stop one after
// another; then every winner of the press is revealed and flown to their slot.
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

// The empty slots of `prize`, in order: the slots a press's winners take, left to right.
std::vector<int> OpenSlots(const DrawState& state, int prize)
{
    std::vector<int> slots;
    for (int j = 0; prize >= 0 && prize < state.prizeCount && j < state.prizeSlots[prize]; ++j)
        if (state.prizeWinners[prize][j] < 0)
            slots.push_back(j);
    return slots;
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

void DrawState::ReadyStep()
{
    for (Reel& strip : Strips())
        strip.speed = StartSpeed;
}

void DrawState::AccelerateStep()
{
    const std::span<Reel> strips = Strips();
    for (Reel& strip : strips)
        strip.stopTicks = 0;
    if (strips.front().total <= 0)
        return;
    for (Reel& strip : strips) {
        strip.offset = MoveOn(strip.offset, strip.speed, strip.total);
        strip.speed = SpedUp(strip.speed);
    }
    if (AtTopSpeed(strips.front().speed))
        stage = StageFullSpeed;
}

void DrawState::FullSpeedStep()
{
    for (Reel& strip : Strips())
        strip.offset = MoveOn(strip.offset, strip.speed, strip.total);
}

void DrawState::BeginSlowing(Reel& strip, const std::vector<int>& taken)
{
    // Its column now leaves out `taken`, and it is put (unseen at full speed) where, slowing, it
    // stands on a place of that column the draw's generator chose: each photo left is equally likely
    // to stop under its marker.
    strip.slowing = true;
    strip.taken = taken;
    const int h = strip.CellHeight();
    if (h <= 0)
        return;
    long long column = 0;
    for (int k = 0; k < thumbCount; ++k)
        column += InPool(k) && std::find(taken.begin(), taken.end(), k) == taken.end();
    column = std::min<long long>(column, INT_MAX / h);
    strip.total = static_cast<int>(column * h);
    if (strip.total <= 0)
        return;
    strip.offset = LandingOffset(static_cast<int>(drawRandom.Below(static_cast<uint64_t>(column))), h,
        strip.rect.Height(), strip.speed, strip.total);
    strip.drawn = drawRandom.Taken();
    Reel standing = strip;
    standing.offset = StandingOffset(strip.offset, strip.speed, strip.total);
    strip.winner = WalkReel(standing).marked;
}

void DrawState::PressStop(CSize client)
{
    stage = StageDecelerate;
    ++stopPresses;
    reelTicks = 0;
    LaunchFireworks(client);
    // At a hundred rows a tick the jump is not seen.
    BeginSlowing(Strips().front(), {});
}

std::vector<DrawnWinner> DrawState::DecelerateStep(
    CSize client, const EnlargePhoto& enlarge, const EnlargeInto& enlargeInto)
{
    std::vector<DrawnWinner> stopped;
    ++reelTicks;
    const std::vector<int> emptySlots = OpenSlots(*this, currentPrize);
    const std::span<Reel> strips = Strips();
    std::vector<int> drawn; // the winners of the strips to the left, known once each slows
    for (size_t i = 0; i < strips.size(); ++i) {
        Reel& strip = strips[i];
        // The first strip began to slow at the press; each next one some ticks after the one before.
        if (i > 0 && !strip.slowing && reelTicks > static_cast<int>(i) * StaggerTicks)
            BeginSlowing(strip, drawn);
        if (i > 0 && !strip.slowing) {
            strip.offset = MoveOn(strip.offset, strip.speed, strip.total);
        } else if (!strip.stopped && strip.total > 0
            && SlowToStop(strip.offset, strip.speed, strip.total, strip.stopTicks)) {
            strip.stopped = true;
            strip.winner = WalkReel(strip).marked;
            const int slot = i < emptySlots.size() ? emptySlots[i] : -1;
            if (strip.winner >= 0)
                stopped.push_back(
                    { strip.winner, slot >= 0 ? currentPrize : -1, slot, stopPresses, strip.drawn });
        }
        if (strip.winner >= 0)
            drawn.push_back(strip.winner);
    }
    if (StripsStopped())
        RevealWinners(client, enlarge, enlargeInto);
    return stopped;
}

bool DrawState::StripsStopped() const
{
    const std::span<const Reel> strips = Strips();
    return std::all_of(strips.begin(), strips.end(), [](const Reel& strip) { return strip.stopped; });
}

void DrawState::RevealWinners(CSize client, const EnlargePhoto& enlarge, const EnlargeInto& enlargeInto)
{
    // The one strip's winner is shown on the whole screen; several, each in a place of their own.
    const bool one = reels.empty();
    const std::span<const Reel> strips = Strips();
    const std::vector<CRect> places = one ? std::vector<CRect> { { 0, 0, client.cx, client.cy } }
                                          : RevealPlaces(client, int(strips.size()));
    const std::vector<int> emptySlots = OpenSlots(*this, currentPrize);
    std::vector<WinnerView> views;
    zoomImage.reset();
    for (size_t i = 0; i < strips.size(); ++i) {
        const Reel& strip = strips[i];
        if (strip.winner < 0)
            continue;
        WinnerView view;
        const int slot = i < emptySlots.size() ? emptySlots[i] : -1;
        view.won = { strip.winner, slot >= 0 ? currentPrize : -1, slot };
        const CRect box = one ? places[i] : RevealPhotoBox(places[i]);
        CImage image = one
            ? (enlarge ? enlarge(strip.winner) : CImage())
            : (enlargeInto ? enlargeInto(strip.winner, { box.Width(), box.Height() }) : CImage());
        const CThumbnail& thumb = *thumbs[strip.winner];
        const int w = std::max(thumb.GetWidth(), 1), h = std::max(thumb.GetHeight(), 1);
        const CSize size = !image.IsNull() ? CSize { image.GetWidth(), image.GetHeight() }
            : one                          ? FitEnlarged(client.cx, client.cy, w, h)
                                           : FitIntoCell(w, h, box.Width(), box.Height());
        const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
        view.target
            = { cx - size.cx / 2, cy - size.cy / 2, cx - size.cx / 2 + size.cx, cy - size.cy / 2 + size.cy };
        const CRect marked = WalkReel(strip).markedRect;
        view.rect = { strip.rect.left + marked.left, strip.rect.top + marked.top,
            strip.rect.left + marked.right, strip.rect.top + marked.bottom };
        if (!image.IsNull()) {
            if (one)
                zoomImage = std::make_unique<CImage>(std::move(image));
            else
                view.image = std::make_shared<CImage>(std::move(image));
        }
        views.push_back(std::move(view));
        // Each has won whether or not a picture of them can be shown, or the same person could win
        // twice.
        if (!allowRepeat)
            photoStatus[strip.winner] = PhotoWon;
    }
    if (one) {
        if (!views.empty()) {
            selectedPhoto = views.front().won.photo;
            animRect = views.front().rect;
            revealRect = views.front().target;
        }
        winnerViews.clear();
    } else {
        winnerViews = std::move(views);
        selectedPhoto = -1;
    }
    reels.clear();
    stopTicks = 0;
    revealTicks = 0;
    stage = StageReveal;
    stripTotal = ComputeStripTotal();
}

bool DrawState::InFlight(int photo) const
{
    return std::any_of(winnerViews.begin(), winnerViews.end(),
        [photo](const WinnerView& v) { return v.won.photo == photo; });
}
