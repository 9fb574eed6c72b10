// The scene's painter: every frame and its pieces, painted from the draw state and the skins.
#pragma once

#include "assets/Skins.h"
#include "engine/DrawState.h"
#include "render/BoardGlyphs.h"
#include "render/Caption.h"
#include "render/Pictures.h"

class CScenePainter {
public:
    CScenePainter(const Skins& skins, const CFont& font);

    // The frame of one tick in `stage` (the stage the tick read), showing the state as it stands
    // before the tick's steps; true when the screen is to show it.
    bool PaintFrame(CCanvas& dc, const DrawState& state, int stage, CSize client);
    // The whole background; the frames after it put back only what their pieces covered.
    void DrawBackground(CCanvas& dc, int W, int H);

    // The strip's window at (x, y), d rows high, at scroll position `offset`: band, photos,
    // highlight and blink, frame, marker.
    void DrawStrip(CCanvas& dc, const DrawState& state, int x, int y, int offset, int d);
    // One strip of a press of several (or the one strip): its window, its column, its blink.
    void DrawReel(CCanvas& dc, const DrawState& state, const Reel& reel);
    // The board: rows, names and slots (their captions' glyphs held back while m_holdGlyphs).
    void DrawBoardBase(CCanvas& dc, const DrawState& state, int W);
    // Over the board: the photo in flight or enlarged with its caption, the hint, the notice.
    void DrawBoardOverlay(CCanvas& dc, const DrawState& state, int W, int H);
    // The volume, for a moment after the operator changes it: "音量 80%" or "静音".
    void DrawSoundState(CCanvas& dc, const DrawState& state, int W, int H);
    // The progress bar while files load; false, and nothing drawn, once the last one is done.
    bool DrawLoadProgress(CCanvas& dc, const DrawState& state, int W, int H);
    // Centred text on its plate, with its shadow and the colour band at `sweep`.
    void DrawCaption(CCanvas& dc, int x, int y, const CString& text, int sweep, int maxWidth, int fontHeight);
    // The bytes its caches of pictures hold: decoded thumbnails and captions.
    size_t CachedBytes() const { return m_pictures.Bytes() + m_captions.Bytes() + m_boardGlyphs.Bytes(); }

private:
    bool PaintPieces(CCanvas& dc, const DrawState& state, int stage, int W, int H);
    // The background back where the last frame's pieces lay: the rest of the canvas still shows it.
    // Pieces within `painted` (opaque bands this frame paints again) are left as they are.
    void RestoreBackground(CCanvas& dc, int W, int H, const std::vector<CRect>& painted = {});
    static std::vector<CRect> StripBands(const DrawState& state, int stage);
    void DrawStripPhotos(CCanvas& dc, const DrawState& state, const Reel& reel);
    // Thumbnail k's picture at `size` (as made, when none is given): the photo, or the name card of
    // someone without one, drawn at that size; null when there is nothing to show.
    const CImage* Picture(const DrawState& state, int k, CSize size = {});
    // The stages of a press of several: the strips side by side under the prize's announcement.
    void DrawReels(CCanvas& dc, const DrawState& state, int stage, int W, int H);
    void DrawButton(CCanvas& dc, const DrawState& state, int row);
    void DrawPrizeCaption(CCanvas& dc, const DrawState& state, int W, int H);
    // "抽奖范围：…" centred at (x, y) while a prize only some groups may win is drawn.
    void DrawScopeCaption(CCanvas& dc, const DrawState& state, int x, int y, int maxWidth, int fontHeight);
    // The reveal: the winners of the press, the fireworks, the congratulation, the restart hint.
    void DrawReveal(CCanvas& dc, const DrawState& state, int W, int H);
    void DrawRestartHint(CCanvas& dc, const DrawState& state, int W, int H);
    // A caption's plate with the glyphs' shadow, and its glyphs in the band's colours; the glyphs'
    // box at (left, top).
    void PaintPlate(CCanvas& dc, int left, int top, const CCaptionCache::Entry& caption, int shadow);
    void PaintGlyphs(CCanvas& dc, int left, int top, const CCaptionCache::Entry& caption, int sweep);
    // The glyphs' colours at a sweep, for captions `height` high and up to `width` wide.
    CCanvas& GlyphColours(int sweep, int width, int height);
    // The board's frame: its rows, names and slots painted only when they changed (their glyphs
    // kept above them, coloured every tick), then what lies over them.
    void PaintBoard(CCanvas& dc, const DrawState& state, CSize client);
    // The board's glyphs held back while it was painted, kept with the board under them (its
    // `pieces` over the background).
    void KeepHeldGlyphs(const CCanvas& dc, uint64_t base, const std::vector<CRect>& pieces);
    static bool ViewOpen(const DrawState& state);
    void DrawWithdrawPrompt(CCanvas& dc, const DrawState& state, int W, int H);
    void DrawRoomNumber(CCanvas& dc, const DrawState& state, int W, int H);
    // A line for the operator across the screen at `y`, `height` high, on a dark band.
    void DrawBanner(CCanvas& dc, const CString& text, int sweep, int W, int y, int height);

    const Skins& m_skins;
    const CFont& m_font;
    CCaptionCache m_captions;
    CPictureCache m_pictures;
    std::unique_ptr<CNameCards> m_nameCards; // made from the skins' empty slot when first needed
    // Whether the strip frame's centre is transparent throughout (-1: not looked at yet).
    int m_frameCentreClear = -1;
    CSize m_screen { 1920, 1080 }; // the client size of the frame being painted
    // The background scaled once to the client size; each frame copies the parts it needs.
    CImage m_backScaled;
    // Where the last frame drew over the background, on the canvas it drew on.
    std::vector<CRect> m_pieces;
    const CCanvas* m_canvas = nullptr;
    // What the last frame showed of the board (0: no board), its sweep, and its widest caption;
    // without the overlay, the board under the enlarged photo.
    static uint64_t BoardLook(const DrawState& state, CSize client, bool overlay);
    uint64_t m_lastLook = 0;
    // The board's captions keep their glyphs back while the board is painted, so that they lie
    // above every plate and picture of it (a neighbour's plate never covers a name).
    bool m_holdGlyphs = false;
    struct HeldGlyphs {
        CPoint at;
        CCaptionCache::Entry glyphs;
    };
    std::vector<HeldGlyphs> m_held;
    CBoardGlyphs m_boardGlyphs;
    // Where the board under the overlay lies, its widest caption, and where the overlay lay.
    std::vector<CRect> m_basePieces;
    int m_baseWidest = 0;
    std::vector<CRect> m_overlay;
    int m_lastSweep = 0;
    int m_widestCaption = 0;
};

void DrawParticle(CCanvas& dc, const Particle& particle);
CString SoundStateText(const SoundControl& sound);
