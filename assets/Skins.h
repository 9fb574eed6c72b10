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

    // The six files of the skins' folder `dir` (with its trailing "/") in their fixed order; false
    // at the first that does not load, leaving the rest unloaded, and `failure` (when given) names
    // that file and says why.
    bool Load(const CString& dir, CString* failure = nullptr);
    CSize PlaceholderSize() const { return { m_imgUnknown.GetWidth(), m_imgUnknown.GetHeight() }; }
};

// Skins keep straight alpha on disk; cairo blends premultiplied colours.
void PremultiplyAlpha(CImage& image);
