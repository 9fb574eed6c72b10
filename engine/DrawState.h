// The draw: its vocabulary, its state and every rule that changes that state, free of the window.
// Rules take what they need from outside (the client size, the placeholder's size, an enlarged
// photo) as arguments; they never paint, never ask the desktop and never touch a file.
#pragma once

#include "engine/DrawRandom.h"
#include "engine/Sound.h"
#include "engine/StripMotion.h"
#include "gfx/Image.h"
#include "gfx/Thumbnail.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

enum Stage : int {
    StageScan = 0,
    StageLoad = 1,
    StageBoard = 2,
    StageReady = 3,
    StageAccelerate = 4,
    StageFullSpeed = 5,
    StageDecelerate = 6,
    StageReveal = 7,
};

enum ButtonLook : int {
    ButtonNormal = 0,
    ButtonHover = 1,
    ButtonPressed = 2,
};

// Where a thumbnail stands in the draw (photoStatus).
enum PhotoStatus : int {
    PhotoAbsent = 0, // no thumbnail at this index
    PhotoInPool = 1,
    PhotoWon = 2, // out of the pool: it has won and repeated wins are not allowed
    PhotoWithdrawn = 3, // out of the pool for the evening: drawn, but not in the room
    PhotoOffList = 4, // out of the pool while the organiser's list leaves them out (removed, or absent)
};

// The cursors handCursor names.
constexpr int IDC_ARROW = 32512;
constexpr int IDC_HAND = 32649;

// Photos that take part: all of them when there is no list, and those held as pictures with one.
constexpr int MaxPhotos = 10000;
// People an organiser's list may bring, most of them by their name card.
constexpr int MaxParticipants = 100000;
constexpr int MaxPrizes = 10;
constexpr int MaxParticles = 100;
constexpr int MaxParticlePoints = 10;
// Winners of one prize; a larger count in the settings file is taken as this.
constexpr int MaxPrizeSlots = 10000;
// selectedPhoto once the photo out of its slot is back in it.
constexpr int PhotoBackInSlot = -999;
// Reveal ticks before the restart hint shows.
constexpr int RevealHintTicks = 100;

struct PointD {
    double x = 0;
    double y = 0;
};

// One firework piece.
struct Particle {
    double x = 0;
    double y = 0;
    COLORREF color = 0;
    double swayAmplitude = 0;
    double fallSpeed = 0;
    double burstVx = 0;
    double burstVy = 0;
    double flipPhase = 0;
    double swayPhase = 0;
    PointD points[MaxParticlePoints] = {};
    int pointCount = 0;

    void Init(double x, double y, double swayAmplitude, double fallSpeed, double burstVx, double burstVy,
        double flipPhase, const PointD* shape, int count, COLORREF color);
    void Step();
};

// The pieces of fixed size (the button, the markers, the hints, the notice, the margins round an
// enlarged photo) are made for screens of 1080 lines; a taller screen shows them larger, in
// proportion to its height, and a lower one as they are.
inline int ScaledPiece(int pixels, int screenHeight)
{
    return screenHeight > 1080 ? static_cast<int>(static_cast<long long>(pixels) * screenHeight / 1080)
                               : pixels;
}

// A photo of w x h fitted into the client area W x H less 100 pixels (at 1080 lines) on every
// side, keeping its aspect: to the width when it is wider in proportion, else to the height.
CSize FitEnlarged(int W, int H, int w, int h);

// A picture of w x h fitted whole into a cell of cellW x cellH, keeping its aspect; never thinner
// than a pixel, so that no photo vanishes.
CSize FitIntoCell(int w, int h, int cellW, int cellH);

// Pixels a face needs across and down to be recognised on the board: a prize's slots stay on one
// line while they are at least this large.
constexpr int MinReadableSlot = 20;

// Rows of one photo's cell shown in the strip's window.
struct StripPiece {
    int photo; // thumbnail index
    int sourceTop; // the cell's first row shown
    int top; // where that row lands, in rows from the window's top
    int rows;
    friend bool operator==(const StripPiece&, const StripPiece&) = default;
};

// What lies in the strip's window at one scroll position.
struct StripWalk {
    bool walked = false; // false for an empty pool: no photo shows and none is under the marker
    std::vector<StripPiece> pieces; // top to bottom
    int marked = -1; // the photo under the marker
    CRect markedRect; // that photo in its cell, from the window's top left, clipped to the window
};

// The strip's width on a screen: a quarter of it less 100 pixels, but never so wide that a cell
// (three quarters as high as wide) is taller than half the strip's window, which on screens wider
// than 16:10 (21:9, 32:9) would cut the photo under the marker.
int StripWidthFor(CSize screen);

// Decodes a photo again, enlarged to fit the client area (FitEnlarged); an empty image when it no
// longer decodes.
using EnlargePhoto = std::function<CImage(int photo)>;
// Decodes a photo again, fitted into a box (FitIntoCell); an empty image when it no longer decodes.
using EnlargeInto = std::function<CImage(int photo, CSize box)>;

// One winner of an earlier run, as its record names it.
struct RecordedWin {
    int prize = -1; // -1: drawn after every slot was filled, or a prize no longer drawn
    int slot = -1; // 0-based; -1 for none
    int photo = 0; // thumbnail index
    bool withdrawn = false; // the line withdraws this winner from this slot
};

// One winner a tick's steps decided: the photo under a strip's marker as it stopped, and the slot
// it takes.
struct DrawnWinner {
    int photo = -1;
    int prize = -1; // -1: drawn after every slot was filled
    int slot = -1; // 0-based; -1 for none
    uint64_t press = 0; // the stop press it was drawn at, counted over the evening
    uint64_t drawn = 0; // the numbers the draw's generator had given once it was drawn
    friend bool operator==(const DrawnWinner&, const DrawnWinner&) = default;
};

// What one frame tick's steps did that the window acts on.
struct TickReport {
    std::vector<DrawnWinner> stopped; // strips that stopped this tick, left to right
    bool revealBegan = false; // the reveal's first tick follows: the fanfare's moment
};

// A strip of the draw: the one strip, or one of the strips a press of several winners runs side by
// side, like the reels of a slot machine. Its column is the pool less `taken`, in cells as wide as
// its window.
struct Reel {
    CRect rect; // its window on the screen
    int offset = 0; // scroll position in its column, in rows
    double speed = StartSpeed; // rows a tick
    int total = 0; // its column's height
    int stopTicks = 0; // ticks standing still before it stops
    std::vector<int> taken; // the winners of the strips to its left in this press
    bool slowing = false;
    bool stopped = false;
    int winner = -1; // known once it slows: where it will stand still is then fixed
    uint64_t drawn = 0; // the draw's numbers given once its place was drawn
    int CellWidth() const { return rect.Width(); }
    int CellHeight() const { return rect.Width() * 3 / 4; }
};

// A winner of a press of several on the move: growing into the reveal, then flying to its slot. (The
// one strip's winner moves in the draw's own fields, which a won slot's enlarged view shares.)
struct WinnerView {
    DrawnWinner won;
    CRect rect; // where it shows now
    CRect target; // its place in the reveal, then its slot
    std::shared_ptr<CImage> image; // the photo enlarged for the reveal; none when it no longer decodes
};

// The reveal's places for n winners shown together: n rectangles (photo and name under it), row by
// row, as large as the client area allows.
std::vector<CRect> RevealPlaces(CSize client, int n);

// In a reveal place: the photo's box, above its name's line.
CRect RevealPhotoBox(const CRect& place);

// Strips that fit side by side with each photo still large enough to be recognised from the back
// of the room; at least 1.
int ReelsThatFit(CSize client);

// Someone on the organiser's list as it reads after a change between draws.
struct ListedPerson {
    int thumb = -1; // the thumbnail they have had; -1 for someone new
    CString path; // their photo file; empty for a name card (with a picture: the picture's file)
    CString name; // as shown
    CString id;
    CString group;
    // Their picture, when they need one: someone new, another photo, a card that now tells them apart
    // from a namesake.
    std::optional<CThumbnail> picture;
};

// What a recorded line became on the board.
enum class RestoreFate {
    InSlot, // in a slot of its prize: the one it won, or the first empty one when that is gone
    NoSlot, // won, so out of the pool, but its prize has no slot for it (fewer slots now, or the
            // slot it names is another winner's)
    Repeat, // the same person restored already while a winner cannot win again, or the same line twice
    Withdrawn, // a win that a withdrawal took back: not on the board, the person out of the pool
    Withdrawal, // a withdrawal, and the win it took back
    NeverWon, // a withdrawal of someone no line shows winning: it changes nothing
};

struct DrawState {
    // The draw's fields, in their order of declaration. The UI thread writes them all, except those
    // marked [loader]: the loader thread writes these while the stage is StageLoad, and stores
    // StageBoard last (see docs/ARCHITECTURE.md, Threads). Pixels are client-area pixels.
    // The tables of people are as long as the scan found people (GrowTo), so that the loader writes
    // within them and never moves them; they grow on the UI thread alone, when the list adds people.
    std::vector<std::unique_ptr<CThumbnail>> thumbs; // [loader] each participant's picture, compressed
    std::vector<CString> thumbPaths; // [loader] the photo file of each thumbnail
    std::vector<CString> photoNames; // [loader] each thumbnail's name as shown (UTF-8); by file at the scan
    // [loader] each thumbnail's ID and group as the organiser's list gives them, empty without one;
    // by file at the scan. A thumbnail without a photo file is the person's name card.
    std::vector<CString> photoIds;
    std::vector<CString> photoGroups;
    std::vector<int> photoStatus; // [loader] a PhotoStatus for each thumbnail
    std::array<CString, MaxPrizes> prizeNames; // each prize's name as the settings write it (UTF-8)
    int boardRowHeight = 0; // pixels: the height of every prize row
    std::array<std::unique_ptr<int[]>, MaxPrizes>
        prizeWinners; // per prize, per slot: a thumbnail, or -1 for empty
    std::array<std::unique_ptr<CRect[]>, MaxPrizes> prizeSlotRects; // per prize, per slot: where it shows
    std::array<int, MaxPrizes> prizeSlots {}; // slots of each prize, at least 1
    std::array<int, MaxPrizes> prizeRowTops {}; // pixels: each row's top
    std::array<int, MaxPrizes>
        prizeLineHeights {}; // pixels: a line of slots, the row's height unless it wraps
    std::array<int, MaxPrizes>
        prizePerPress {}; // winners one press draws for each prize, 1 unless the settings say more
    // The groups whose people may win each prize; empty for a prize open to everyone.
    std::array<std::vector<CString>, MaxPrizes> prizeGroups;
    CString
        currentPrizeName; // the prize the next draw is for, or the prize of the slot in view; empty for none
    int currentPrize = -1; // the prize with the first empty slot; -1 when every slot is filled
    int prizeCount = 0; // prizes read, 0 to MaxPrizes
    int thumbCount = 0; // [loader] thumbnails made, 0 to photoCount
    CString photoPattern; // the photo folder with the pattern of its files ("…/imgs/*.jpg")
    std::vector<CString> photoPaths; // the scan's files, in name order
    int photoCount = 0; // people the scan found, 0 to MaxParticipants
    std::atomic<int> stage { StageScan }; // [loader stores StageBoard] a Stage
    int stripWidth = 0; // pixels: the one strip's cell width, which thumbnails are made for
    // The one strip, which a press of one winner runs; its fields go by the names the draw has always
    // given them, as views of it.
    Reel oneStrip;
    int& stripTotal = oneStrip.total; // [loader] pixels: the pool's column, one cell for each photo in it
    int& stripOffset = oneStrip.offset; // [loader] pixels: the one strip's scroll position in its column
    double& stripSpeed = oneStrip.speed; // pixels a tick
    CRect& stripRect = oneStrip.rect; // the one strip's window
    int& stopTicks = oneStrip.stopTicks; // ticks the one strip has stood still before its stop
    uint64_t& stripDrawn = oneStrip.drawn; // the draw's numbers given once the one strip's place was drawn
    std::atomic<int> loadIndex { 0 }; // [loader] files the loader has finished with
    int buttonState = ButtonNormal; // a ButtonLook
    CRect buttonRect; // the start/stop button beside the one strip
    std::unique_ptr<CImage>
        zoomImage; // the winner's or a board slot's photo, enlarged; none when nothing is out
    int handCursor = 0; // IDC_HAND over the button, else 0
    // The draw's own numbers: which place of the pool each strip comes to stand on, drawn as the
    // stop is pressed. Nothing else takes from it (the fireworks have the thread's generator), so
    // that the winners follow from its seed and the evening's events alone.
    CDrawRandom drawRandom;
    uint64_t stopPresses = 0; // stop presses over the evening, an earlier run's included
    // The number from the room, as the operator types it on the board before the evening's first
    // draw, or as given; roomNumberSet once the draw's seed comes from it.
    CString roomNumber;
    bool roomNumberSet = false;
    std::array<Particle, MaxParticles> particles {}; // the fireworks
    CRect animRect; // where the enlarged photo shows now, on its way to its target
    CRect revealRect; // where the winner's photo ends its growth in the reveal
    CRect slotTargetRect; // the slot a photo out of it flies back to
    CRect boardZoomRect; // where a won slot's photo shows enlarged
    int revealTicks = 0; // ticks of the reveal, up to RevealHintTicks
    int selectedPhoto = -1; // the photo under the marker, the winner, or the board photo out of its slot;
                            // PhotoBackInSlot once back
    int boardZoomActive = 0; // 1 while a won slot's photo is enlarged (or on its way there)
    bool allowRepeat = false; // a winner stays in the pool
    // One window a run, so these live here rather than once per process.
    int captionSweep = 0; // pixels: where the colour band crosses every caption of a frame
    int markerPhase = 0; // pixels: how far the marker triangles stand out, 0 to 10
    int markerStep = 1; // +1 or -1
    CString notice; // a line for the operator at the foot of the board (the results cannot be saved); empty
                    // for none
    // A press of several winners: a strip each; empty while a press draws one, which runs the one
    // strip above.
    std::vector<Reel> reels;
    int reelTicks = 0; // ticks since the stop press
    CRect reelButtonRect; // the start/stop button while several strips run
    std::vector<WinnerView>
        winnerViews; // the winners of a press of several, in the reveal and on their way to their slots
    int zoomPrize = -1; // the won slot in view on the board: its prize, or -1
    int zoomSlot = -1; // and its slot, or -1
    bool withdrawArmed
        = false; // Delete was pressed once on the slot in view: the next Delete withdraws its winner
    SoundControl sound; // the operator's volume and each sound's level, stepped with the frame
    bool blanked = false; // the screen black (a remote's "blank screen") until the next key

    // The tables. These are their only writers; each keeps its parallel arrays in step.
    // A prize of `slots` winners (at least 1), every slot empty; past MaxPrizes it is ignored.
    void AddPrize(const CString& name, int slots);
    // The next thumbnail, in the pool; a picture is compressed first.
    void AddThumbnail(CThumbnail thumb, CString path, CString name, CString id = {}, CString group = {});
    void AddThumbnail(const CImage& picture, CString path, CString name, CString id = {}, CString group = {});
    // The next person found by the scan: their photo file (empty for none), name, ID and group.
    void AddFoundPhoto(CString path, CString name, CString id = {}, CString group = {});
    void FreeThumbnails();
    // The tables of people at least `people` long.
    void GrowTo(int people);
    // The organiser's list changed between draws; `people` is who is on it now, in its order. Whoever
    // it no longer holds leaves the pool, and comes back if it holds them again; a winner stays a
    // winner, on the board and out of the pool. Newcomers join at the end. Before anyone has been
    // drawn, everyone takes the list's order instead, as a start with this list would give it.
    // Newcomers past MaxParticipants are left out: how many. Afterwards each person's `thumb` is their
    // thumbnail, -1 for one left out.
    int TakeList(std::vector<ListedPerson>& people);
    // Whether anyone has been drawn this evening, an earlier run's winners included.
    bool AnyoneDrawn() const;
    // Whether thumbnail k may win `prize`: it is open to everyone, or k's group is one of its own.
    bool MayWin(int k, int prize) const;
    // In the pool the next draw takes from: not out of it, and allowed the current prize.
    bool InPool(int k) const
    {
        return thumbs[k] && photoStatus[k] == PhotoInPool && (currentPrize < 0 || MayWin(k, currentPrize));
    }

    // The board's layout: every slot rectangle, the row height and the prize to draw next: the first
    // with an empty slot that someone left in the pool may win.
    void LayoutBoard(CSize client, CSize placeholder);
    // Whether anyone in the pool may win `prize` (always, while the photos load).
    bool AnyoneMayWin(int prize) const;

    // The one strip's window on a screen: StripWidthFor's width, a quarter of the way across, 100
    // pixels from the top and the foot.
    void LayoutStrip(CSize screen);
    // The start/stop button: one cell of the sheet (`cell`, larger on a screen over 1080 lines),
    // centred two thirds across the client area and a third of the way down.
    void LayoutButton(CSize client, CSize cell);
    // The strip: every pool photo in a cell of the same height, so that each has the same chance
    // under the marker, whatever its shape; what shows at a scroll position; the motion.
    int StripCellHeight() const { return stripWidth * 3 / 4; }
    // Photo k fitted into its cell (of the strip, or `cellWidth` wide), centred, in the cell's own
    // coordinates.
    CRect PhotoInCell(int k) const { return PhotoInCell(k, stripWidth); }
    CRect PhotoInCell(int k, int cellWidth) const;
    int ComputeStripTotal() const;
    StripWalk WalkStrip(int offset, int d) const;
    // A column of the pool less `taken`, in cells `cellWidth` wide; `total` its height.
    StripWalk WalkColumn(int offset, int d, int cellWidth, int total, const std::vector<int>& taken) const;
    StripWalk WalkReel(const Reel& reel) const
    {
        return WalkColumn(reel.offset, reel.rect.Height(), reel.CellWidth(), reel.total, reel.taken);
    }
    // The button as the stage shows it: with several strips running it moves out of their way.
    const CRect& ButtonRect() const { return reels.empty() ? buttonRect : reelButtonRect; }
    // The strips a draw runs: a press of several winners', else the one strip.
    std::span<Reel> Strips()
    {
        return reels.empty() ? std::span<Reel>(&oneStrip, 1) : std::span<Reel>(reels);
    }
    std::span<const Reel> Strips() const
    {
        return reels.empty() ? std::span<const Reel>(&oneStrip, 1) : std::span<const Reel>(reels);
    }
    // The one strip set out for a draw: at rest, at a position of its column chosen at random, each
    // equally likely.
    void StartStripAtRandom();
    // selectedPhoto and animRect: the photo under the first strip's marker as it stands.
    void SelectMarkedPhoto();
    void StepMarker();
    // The motion, one step for every strip running: at rest, speeding up together, at full speed.
    void ReadyStep();
    void AccelerateStep();
    void FullSpeedStep();
    // The stop pressed at full speed: the strips slow, the fireworks go up, and the first strip is
    // put where it stands, slowing, on a place of its column the draw's generator chose.
    void PressStop(CSize client);
    // One tick of the strips' slowing. They begin to slow one after another, left to right, each at
    // a place drawn as it begins, its column leaving out the winners of the strips to its left; on
    // the 19th tick a strip stands still it stops, and once every strip has stopped the reveal
    // begins. The strips that stopped this tick.
    std::vector<DrawnWinner> DecelerateStep(
        CSize client, const EnlargePhoto& enlarge, const EnlargeInto& enlargeInto = {});
    bool StripsStopped() const;
    // A strip begins to slow toward a place of its column, less `taken`, the draw's generator chooses.
    void BeginSlowing(Reel& strip, const std::vector<int>& taken);

    // A press of several winners: how many the next press draws, and the strips set out for them.
    int WinnersNextPress(CSize client) const;
    void SetOutReels(CSize client, int n);
    // The reveal of every winner of the press, from their strips: the one strip's winner enlarged by
    // `enlarge` to the whole screen, in selectedPhoto, animRect, revealRect and zoomImage; the
    // winners of several strips each enlarged by `enlargeInto` for their place, in winnerViews. Each
    // winner leaves the pool unless repeated wins are allowed.
    void RevealWinners(CSize client, const EnlargePhoto& enlarge, const EnlargeInto& enlargeInto);
    // Whether a photo of a press of several is still on its way to its slot.
    bool InFlight(int photo) const;

    // The board: a winner into its slot, the enlarged view of a won slot, the photo in flight.
    // The slot the winner of this draw takes: the first empty one of the current prize, or -1.
    int WinnerSlot() const;
    // The reveal's winners into their slots, and their photos on their way there.
    void PlaceWinner(CSize client, CSize placeholder);
    // The winners of an earlier run back on the board, in the order they were drawn: each in the
    // slot it won, out of the pool unless repeated wins are allowed. What each became, line by line.
    // Lay the board out afterwards.
    std::vector<RestoreFate> RestoreWinners(const std::vector<RecordedWin>& wins);
    void ToggleBoardZoom(CPoint point, CSize client, const EnlargePhoto& enlarge);
    // Where animRect heads on the board: the open view, else the slot.
    const CRect& BoardTarget() const { return boardZoomActive == 1 ? boardZoomRect : slotTargetRect; }
    void StepBoard();
    // The winner in the open view withdrawn: the first Delete asks, the second withdraws; any
    // other key cancels. What was withdrawn, or nothing.
    std::optional<DrawnWinner> PressDelete(CSize client, CSize placeholder);
    void CancelWithdraw() { withdrawArmed = false; }
    // The winner of a slot withdrawn at once, as the second Delete does (the operator's view asks
    // first): only on the board. What was withdrawn, or nothing when the slot has no winner.
    std::optional<DrawnWinner> WithdrawWinner(int prize, int slot, CSize client, CSize placeholder);
    // Whether a number from the room may still be typed: on the board, before the evening's first
    // draw, while none is set.
    bool RoomNumberOpen() const;
    // A digit typed, or ('\b') the last one taken back; false when the key is not taken.
    bool TypeRoomNumber(char key);
    // Whether the board shows the number large: from its first digit until the evening's first draw.
    bool RoomNumberShown() const { return !roomNumber.empty() && stopPresses == 0; }

    // The reveal: the winner grows toward revealRect by fifths, the fireworks move, the ticks count.
    static CRect GrowStep(const CRect& rect, const CRect& target);
    void StepReveal();
    void LaunchFireworks(CSize client);

    // Input: only state changes; the window makes the desktop calls.
    void PressSpace(CSize client, CSize placeholder);
    // Pointer moves; true when the hand cursor is to be set at once.
    bool MovePointer(CPoint point);
    bool PressButton(CPoint point);
    // A release on the pressed button runs its command; true then, and the pointer-move rule follows.
    bool ReleaseButton(CPoint point, CSize client);

    // One frame tick's steps for the current stage, in the frame's order, without painting; the
    // frame painted for this tick shows the state as it stood before them.
    TickReport AdvanceFrame(CSize client, const EnlargePhoto& enlarge, const EnlargeInto& enlargeInto = {});
    // The stage's own steps; AdvanceFrame adds what follows from them: the reveal's start, the sound.
    TickReport StepStage(CSize client, const EnlargePhoto& enlarge, const EnlargeInto& enlargeInto);
    void AdvanceSweep(int W);
};
