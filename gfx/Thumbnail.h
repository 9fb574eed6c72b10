// A thumbnail held compressed: a photo's strip-cell picture as a JPEG in memory, decoded when drawn;
// or only the shape of a picture drawn when shown.
#pragma once

#include "gfx/Image.h"

#include <vector>

class CThumbnail {
public:
    // Quality 92 with full-resolution colour: at the strip's size no block or colour fringe shows, at
    // about a fifth of the picture's bytes (380 x 285: about 30 KB against 433 KB).
    static constexpr int Quality = 92;

    CThumbnail() = default;
    // An opaque picture compressed; an empty one when it has no pixels or compression fails.
    static CThumbnail Compress(const CImage& image);
    // A JPEG kept as it is: only its header is read, and it must give `width` x `height`.
    static CThumbnail FromJpeg(std::vector<uint8_t> jpeg, int width, int height);
    // A picture's shape without its pixels, for one drawn afresh at the size it is shown (someone's
    // name card): it costs the same few bytes whatever the size, and decodes to nothing.
    static CThumbnail Outline(int width, int height);

    bool IsNull() const { return m_jpeg.empty() && !m_outline; }
    bool IsOutline() const { return m_outline; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const std::vector<uint8_t>& Jpeg() const { return m_jpeg; }
    // The memory it holds.
    size_t ByteSize() const { return m_jpeg.capacity(); }
    // The picture, 24 bits; a null image when the bytes do not decode.
    CImage Decode() const;
    // The picture decoded at the smallest of TurboJPEG's scales that is still at least `atLeast`.
    CImage Decode(CSize atLeast) const;
    // Tells thumbnails apart for the caches of their pictures, even one made where another was.
    uint64_t Serial() const { return m_serial; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_jpeg;
    bool m_outline = false;
    uint64_t m_serial = 0;
};
