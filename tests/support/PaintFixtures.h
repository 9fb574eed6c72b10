// Painting without a window: the test skins drawn in memory, and a painter over a loaded draw with
// a canvas of the screen's size, ticked as the window's frame tick ticks.
#pragma once

#include "render/Scene.h"
#include "tests/support/ModelFixtures.h"

#include <memory>
#include <vector>

// Skin sizes and colours the test skins are made with.
struct SkinSet {
    CSize buttons { 600, 200 };
    CSize frame { 100, 120 };
    CSize unknown { 380, 285 };
    CSize back { 64, 36 };
    COLORREF backColour = RGB(128, 128, 128);
    COLORREF padColour = RGB(0, 0, 128);
    // textbk.png: its first pixel, the band, and its pixel (w - 2, 0).
    COLORREF bandLeft = RGB(255, 0, 0), band = RGB(0, 255, 0), bandRight = RGB(0, 0, 255);
    uint8_t bandAlpha = 255; // below 255 the band is written with an alpha channel
};

// The colour of cell (column, row) of the test button sheet.
COLORREF ButtonCellColour(int column, int row);

// The test skins as an event folder's files hold them: straight alpha, not yet prepared.
Skins TestSkins(const SkinSet& set = {});

// A painter with no window over a draw on `screen`: the strip and the button laid out as start-up
// lays them out, the background painted, the draw at StageScan with no photo and no prize.
struct CPaintFixture {
    explicit CPaintFixture(CSize screen = LoadedClient, const SkinSet& set = {});
    // A participant with a photo of `photo`'s size in one colour: its thumbnail as the loader makes
    // it for the strip's cells.
    void AddParticipant(CSize photo, COLORREF colour, const CString& name);
    // As the loader leaves the draw: the board showing, the strip at a random place of its column,
    // the board laid out for `prizes`' slot counts (named P0, P1, ...).
    void Loaded(std::initializer_list<int> prizes);
    // One frame tick: the frame painted as the draw stands, then the draw stepped; a winner's photo
    // is its thumbnail enlarged.
    void Tick();
    void PressSpace() { draw->PressSpace(screen, skins.PlaceholderSize()); }
    void LayoutBoard() { draw->LayoutBoard(screen, skins.PlaceholderSize()); }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    // The stop's enlargement for this screen: the photo's own size fitted, its thumbnail scaled to it.
    EnlargePhoto Enlarger() const;

    CSize screen;
    std::unique_ptr<DrawState> draw = std::make_unique<DrawState>();
    Skins skins;
    CFont font;
    CCanvas dc;
    std::unique_ptr<CScenePainter> painter;
    std::vector<CSize> photoSizes; // of each participant added, by thumbnail
};

// The bounding box of the pixels of one colour within an area: where a caption's plate landed.
CRect ColourBounds(const CCanvas& dc, const CRect& area, COLORREF colour);
