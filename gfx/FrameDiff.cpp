// Finding what changed between frames, so that only that reaches the screen.
#include "gfx/FrameDiff.h"

#include <cstring>
#include <map>

// Compares the canvas with a copy of the last frame taken and returns the rectangles that differ.
// The touched rectangles first become a grid of flags, one per tile; each band of tiles is then
// walked left to right, flagged tiles are compared row by row, and a changed one is copied into
// m_shown at once. Changed neighbours join into a span, and a span with the same left edge and
// width as one ending just above extends that rectangle downwards. Tiles without a flag are
// skipped, so a pixel changed outside `touched` goes unreported until its tile is flagged.
std::vector<CRect> CFrameDiff::TakeChanges(const CCanvas& frame, const std::vector<CRect>& touched)
{
    const int w = frame.Width(), h = frame.Height();
    const size_t stride = static_cast<size_t>(frame.Stride());
    const uint8_t* pixels = frame.Data();
    std::vector<CRect> changes;
    if (m_shown.size() != stride * static_cast<size_t>(h) || w != m_width || h != m_height) {
        m_shown.assign(pixels, pixels + stride * static_cast<size_t>(h));
        m_width = w;
        m_height = h;
        changes.push_back({ 0, 0, w, h });
        return changes;
    }
    // The tiles drawn on since the last frame: the others cannot have changed.
    const int columns = (w + TileWidth - 1) / TileWidth, bands = (h + TileHeight - 1) / TileHeight;
    std::vector<uint8_t> drawn(static_cast<size_t>(columns) * static_cast<size_t>(bands));
    for (const CRect& r : touched) {
        // Right and bottom are exclusive, hence the minus one: a rectangle from 0 to 64 stays in
        // column 0, as 63 / 64 is 0, while one ending at 65 also flags column 1.
        const int c0 = std::max(r.left, 0) / TileWidth, c1 = std::min((r.right - 1) / TileWidth, columns - 1);
        const int b0 = std::max(r.top, 0) / TileHeight, b1 = std::min((r.bottom - 1) / TileHeight, bands - 1);
        for (int b = b0; b <= b1; ++b)
            for (int c = c0; c <= c1; ++c)
                drawn[static_cast<size_t>(b * columns + c)] = 1;
    }
    const auto wasDrawn = [&](int top, int left) {
        return left < w && drawn[static_cast<size_t>(top / TileHeight * columns + left / TileWidth)];
    };
    // Where each span of changed tiles of the band above ended, to grow it rather than start one.
    std::map<std::pair<int, int>, size_t> above, here;
    for (int top = 0; top < h; top += TileHeight) {
        const int rows = std::min(TileHeight, h - top);
        here.clear();
        const auto rowAt = [stride](auto* base, int y) { return base + static_cast<size_t>(y) * stride; };
        bool bandChanged = false;
        for (int left = 0; left < w && !bandChanged; left += TileWidth)
            bandChanged = wasDrawn(top, left);
        if (!bandChanged) {
            above.clear();
            continue;
        }
        int spanLeft = -1;
        // One step past the last tile closes the last span.
        for (int left = 0; left < w + TileWidth; left += TileWidth) {
            bool tileChanged = false;
            const int cols = std::min(TileWidth, w - left);
            // On the step past the last tile cols is zero or negative; wasDrawn is false there, so
            // nothing is compared.
            for (int y = top; y < top + rows && wasDrawn(top, left) && !tileChanged; ++y)
                tileChanged = std::memcmp(rowAt(pixels, y) + 4 * left, rowAt(m_shown.data(), y) + 4 * left,
                                  4 * static_cast<size_t>(cols))
                    != 0;
            if (tileChanged) {
                for (int y = top; y < top + rows; ++y)
                    std::memcpy(rowAt(m_shown.data(), y) + 4 * left, rowAt(pixels, y) + 4 * left,
                        4 * static_cast<size_t>(cols));
                if (spanLeft < 0)
                    spanLeft = left;
                continue;
            }
            if (spanLeft < 0)
                continue;
            // In a frame 100 wide, a span begun at 64 closes at left 128, which is cut to 100 and
            // gives a width of 36.
            const int spanWidth = std::min(left, w) - spanLeft;
            const auto grown = above.find({ spanLeft, spanWidth });
            if (grown != above.end() && changes[grown->second].bottom == top) {
                changes[grown->second].bottom += rows;
                here[{ spanLeft, spanWidth }] = grown->second;
            } else {
                here[{ spanLeft, spanWidth }] = changes.size();
                changes.push_back({ spanLeft, top, spanLeft + spanWidth, top + rows });
            }
            spanLeft = -1;
        }
        above.swap(here);
    }
    return changes;
}
