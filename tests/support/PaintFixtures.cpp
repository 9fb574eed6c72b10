// Painting fixtures: the test skins in memory and a painter with no window.
#include "tests/support/PaintFixtures.h"

#include "engine/Random.h"

#include <algorithm>

// Makes skins in plain colours and runs the real painter on a canvas in memory, so tests can find
// what was painted by its colour. The fixture's constructor prepares the skins and lays out strip
// and button; participants are added next, and Loaded then shows the board. From there each Tick
// paints a frame and steps the draw, and ColourBounds finds where a colour landed.
COLORREF ButtonCellColour(int column, int row) { return RGB(40 + 60 * column, 100 * row, 200); }

Skins TestSkins(const SkinSet& set)
{
    Skins skins;
    CImage& buttons = skins.m_imgButtons;
    buttons.Create(set.buttons.cx, set.buttons.cy, 32, CImage::createAlphaChannel);
    // Three columns and two rows: 600 x 200 gives cells of 200 x 100. The limits below put
    // leftover pixels at the edges into the last cell and keep a tiny sheet from dividing by zero.
    const int cellW = set.buttons.cx / 3, cellH = set.buttons.cy / 2;
    for (int y = 0; y < set.buttons.cy; ++y)
        for (int x = 0; x < set.buttons.cx; ++x)
            SetPixel(buttons, x, y,
                ButtonCellColour(std::min(x / std::max(cellW, 1), 2), std::min(y / std::max(cellH, 1), 1)));
    buttons.MarkDirty();
    skins.m_imgBack = SolidImage(set.back.cx, set.back.cy, set.backColour);
    // A frame whose centre is fully transparent.
    skins.m_imgFrame = SolidAlphaImage(set.frame.cx, set.frame.cy, RGB(200, 160, 0), 255);
    // The border is 35 pixels wide, so a 100 x 120 frame has a clear centre of 30 x 50. At 70
    // pixels or less in either direction no centre is left.
    for (int y = 35; y < set.frame.cy - 35; ++y)
        for (int x = 35; x < set.frame.cx - 35; ++x)
            skins.m_imgFrame.GetPixelAddress(x, y)[3] = 0;
    skins.m_imgFrame.MarkDirty();
    const bool bandAlpha = set.bandAlpha < 255;
    CImage& band = skins.m_imgTextBk;
    band = bandAlpha ? SolidAlphaImage(40, 4, set.band, set.bandAlpha) : SolidImage(40, 4, set.band);
    for (int y = 0; y < 4; ++y) {
        SetPixel(band, 0, y, set.bandLeft, set.bandAlpha);
        // Column 38 is w - 2 of a band 40 wide.
        SetPixel(band, 38, y, set.bandRight, set.bandAlpha);
    }
    band.MarkDirty();
    skins.m_imgUnknown = SolidImage(set.unknown.cx, set.unknown.cy, RGB(90, 0, 0));
    skins.m_imgPad = SolidAlphaImage(20, 20, set.padColour, 255);
    return skins;
}

CPaintFixture::CPaintFixture(CSize screenSize, const SkinSet& set)
    : screen(screenSize)
    , skins(TestSkins(set))
    , dc(screenSize.cx, screenSize.cy)
{
    skins.SettleAlpha();
    skins.PrepareForDrawing();
    font.CreateCaptionFont(screen.cx / 20);
    painter = std::make_unique<CScenePainter>(skins, font);
    std::fill(draw->photoStatus.begin(), draw->photoStatus.end(), PhotoAbsent);
    // AddParticipant fits photos to the strip's width and cell height, so the strip is laid out
    // before any can be added.
    draw->LayoutStrip(screen);
    draw->LayoutButton(screen, skins.ButtonCell());
    draw->animRect = { 0, 0, 0, 1 };
    painter->DrawBackground(dc, screen.cx, screen.cy);
}

void CPaintFixture::AddParticipant(CSize photo, COLORREF colour, const CString& name)
{
    const CSize fit = FitIntoCell(photo.cx, photo.cy, draw->stripWidth, draw->StripCellHeight());
    // Keeps the sizes in step with the thumbnail indices: thumbnails added in another way get an
    // empty size, for which Enlarger uses the thumbnail's own.
    photoSizes.resize(static_cast<size_t>(draw->thumbCount));
    photoSizes.push_back(photo);
    draw->AddThumbnail(SolidImage(fit.cx, fit.cy, colour), "", name);
}

void CPaintFixture::Loaded(std::initializer_list<int> prizes)
{
    SetPrizes(*draw, prizes);
    if (prizes.size() > 0)
        LayoutBoard();
    // The total covers the thumbnails added so far, so participants must be added before this
    // call.
    draw->stripTotal = draw->ComputeStripTotal();
    draw->StartStripAtRandom();
    draw->stage = StageBoard;
}

namespace {

CImage Scaled(const CThumbnail& thumb, CSize size)
{
    if (size.cx <= 0 || size.cy <= 0)
        return {};
    return ScaleImage(thumb.Decode(), size.cx, size.cy);
}

} // namespace

EnlargePhoto CPaintFixture::Enlarger() const
{
    // The function holds a pointer to this fixture and must not outlive it.
    return [this](int photo) {
        const CThumbnail& thumb = *draw->thumbs[photo];
        CSize size { thumb.GetWidth(), thumb.GetHeight() };
        if (static_cast<size_t>(photo) < photoSizes.size() && photoSizes[static_cast<size_t>(photo)].cx > 0)
            size = photoSizes[static_cast<size_t>(photo)];
        // A 4000 x 3000 photo on a 1920 x 1080 screen comes out 1173 x 880.
        return Scaled(thumb, FitEnlarged(screen.cx, screen.cy, size.cx, size.cy));
    };
}

void CPaintFixture::Tick()
{
    // Painted before the draw is stepped, so the canvas shows the state before this tick's step; a
    // test that waits for a state needs one more tick to see it painted.
    painter->PaintFrame(dc, *draw, draw->stage.load(), screen);
    const auto enlargeTo = [this](int photo, CSize box) {
        const CThumbnail& thumb = *draw->thumbs[photo];
        return Scaled(thumb, FitIntoCell(thumb.GetWidth(), thumb.GetHeight(), box.cx, box.cy));
    };
    draw->AdvanceFrame(screen, Enlarger(), enlargeTo);
}

CRect ColourBounds(const CCanvas& dc, const CRect& area, COLORREF colour)
{
    // Starts inside out, so that the first match sets all four edges. If nothing matches it stays
    // so, and a width of zero or less means the colour was not found.
    CRect found { area.right, area.bottom, area.left, area.top };
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, dc.Height()); ++y)
        for (int x = std::max(area.left, 0); x < std::min(area.right, dc.Width()); ++x)
            if (dc.GetPixel(x, y) == colour) {
                found.left = std::min(found.left, x);
                found.top = std::min(found.top, y);
                // Right and bottom lie one past the last pixel: a single match at x = 5 gives 5 to
                // 6, a width of 1.
                found.right = std::max(found.right, x + 1);
                found.bottom = std::max(found.bottom, y + 1);
            }
    return found;
}
