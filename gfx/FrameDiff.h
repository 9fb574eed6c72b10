// What changed between frames: the back buffer compared tile by tile with the last frame shown.
#pragma once

#include "gfx/Canvas.h"

#include <vector>

class CFrameDiff {
public:
    static constexpr int TileWidth = 64;
    static constexpr int TileHeight = 32;

    // The rectangles of `frame` that differ from the frame last taken, whole tiles (cut at the
    // frame's edges), adjacent tiles joined; they become the frame shown. Only the tiles that
    // meet `touched` (what was drawn since the last frame taken) are compared. Everything after
    // Reset or a change of size.
    std::vector<CRect> TakeChanges(const CCanvas& frame, const std::vector<CRect>& touched);
    void Reset() { m_shown.clear(); }

private:
    std::vector<uint8_t> m_shown;
    int m_width = 0;
    int m_height = 0;
};
