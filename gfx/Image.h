// A bitmap image: decoded from a file or created empty, drawn scaled onto a canvas.
#pragma once

#include "gfx/Canvas.h"

#include <vector>

class CImage {
public:
    static constexpr unsigned createAlphaChannel = 1;
    // Beyond this many bytes of pixels a picture is refused as not decodable.
    static constexpr int64_t MaxPixelBytes = int64_t(1) << 30;

    CImage() = default;
    CImage(CImage&&) = default;
    CImage& operator=(CImage&&) = default;

    // bpp 24 makes an opaque image, bpp 32 with createAlphaChannel one with straight alpha.
    // A side of 0 makes an image without pixels, which draws nothing.
    bool Create(int width, int height, int bpp, unsigned flags = 0);
    void Destroy();
    // Decodes a PNG or JPEG file by its content; false when it does not decode.
    bool Load(const CString& path);

    bool IsNull() const { return !m_created; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBPP() const { return m_alpha ? 32 : 24; }
    bool HasAlpha() const { return m_alpha; }
    // Whether every pixel of the rectangle is fully transparent, so that drawing it changes nothing.
    bool IsClear(const CRect& source) const;
    int GetPitch() const;
    // Four bytes a pixel: blue, green, red and alpha (unused at 24 bits).
    uint8_t* GetPixelAddress(int x, int y);
    const uint8_t* GetPixelAddress(int x, int y) const;
    COLORREF GetPixel(int x, int y) const;
    // Call after writing pixels through GetPixelAddress.
    void MarkDirty();
    cairo_surface_t* Surface() const { return m_surface.get(); }
    // An opaque image of 24 bits becomes one of 32 with full alpha.
    void AddOpaqueAlpha();
    // An image of 32 bits with straight alpha becomes one of 24 with its colours, the alpha ignored.
    void DropAlpha();

    // The source rectangle scaled onto the destination rectangle: blended with premultiplied
    // colours when the image has alpha, copied otherwise; downscaling averages areas.
    void Draw(CCanvas& dc, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) const;
    void Draw(CCanvas& dc, const CRect& dst) const;
    void Draw(CCanvas& dc, int x, int y) const;
    // Makes the halvings a picture in flight is drawn from, so that its first frames need not.
    void PrepareHalvings() const;

private:
    // A shrunk copy of a source rectangle, kept so that a picture drawn at the same size tick after
    // tick is averaged once and then only copied.
    struct Rendition {
        int sx, sy, sw, sh, dw, dh;
        std::unique_ptr<CImage> image;
    };
    const CImage* Shrunk(int sx, int sy, int sw, int sh, int dw, int dh) const;
    // The image halved `level` times, made on first use.
    const CImage& Halved(int level) const;
    void DrawScaled(
        cairo_t* cr, double sx, double sy, double sw, double sh, int dx, int dy, int dw, int dh) const;

    bool m_created = false;
    bool m_alpha = false;
    int m_width = 0;
    int m_height = 0;
    SurfacePtr m_surface;
    mutable std::vector<Rendition> m_renditions;
    mutable Rendition m_lastMiss {};
    mutable std::vector<std::unique_ptr<CImage>> m_halvings;
};

// The whole of `src` area-scaled to exactly width x height, 24 bits.
CImage ScaleImage(const CImage& src, int width, int height);
bool ReadFileBytes(const CString& path, std::vector<uint8_t>& bytes);
