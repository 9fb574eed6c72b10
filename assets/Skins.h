// The six skin images and their preparation.
#pragma once

#include "gfx/Image.h"

struct Skins {
    CImage m_imgButtons; // 3 x 2 sprite cells of the start/stop button
    CImage m_imgBack; // the background
    CImage m_imgFrame; // the strip's frame
    CImage m_imgTextBk; // the captions' colour band
    CImage m_imgUnknown; // the picture of an empty slot
    CImage m_imgPad; // caption plate and row separator
    // buttons@2x.png, when it is the button sheet drawn at twice its size (for screens over 1080
    // lines, where the button is shown larger); otherwise empty.
    CImage m_imgButtonsLarge;

    // The six files of the skins' folder `dir` (with its trailing "/") in their fixed order; false
    // at the first that does not load, leaving the rest unloaded, and `failure` (when given) names
    // that file and says why.
    bool Load(const CString& dir, CString* failure = nullptr);
    // Each skin's alpha as the drawing takes it, whatever its file held: the blended ones (the
    // sheets, the frame, the plate) with an alpha channel, the band without.
    void SettleAlpha();
    // The sheets, the frame and the plate premultiplied, as cairo blends them; once, after Load.
    void PrepareForDrawing();
    // Whether `large` is `small` drawn at twice its size: its 2 x 2 blocks average to small's
    // pixels, give or take the edges' smoothing. A sheet left beside an organiser's own is not.
    static bool SamePictureTwiceAsLarge(const CImage& small, const CImage& large);
    // One cell of the button sheet.
    CSize ButtonCell() const { return { m_imgButtons.GetWidth() / 3, m_imgButtons.GetHeight() / 2 }; }
    CSize PlaceholderSize() const { return { m_imgUnknown.GetWidth(), m_imgUnknown.GetHeight() }; }
};

// Skins keep straight alpha on disk; cairo blends premultiplied colours.
void PremultiplyAlpha(CImage& image);
