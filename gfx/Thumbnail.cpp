// Thumbnails compressed with TurboJPEG, one compressor and decompressor per thread.
#include "gfx/Thumbnail.h"

#include "gfx/ThreadHandles.h"

#include <atomic>
#include <turbojpeg.h>

namespace {

// A TurboJPEG handle keeps working state between calls, so threads must not share one at the same
// time.
thread_local ThreadHandle<void, tjDestroy> compressor;

tjhandle Compressor()
{
    // A failed init leaves the slot null, so callers test the result, and the next call tries
    // again.
    if (!compressor)
        compressor.reset(tjInitCompress());
    return compressor.get();
}

// Kept apart from the photo decoder's. A failed call may leave it mid-work: it is then made anew.
thread_local ThreadHandle<void, tjDestroy> decompressor;

tjhandle Decompressor()
{
    if (!decompressor)
        decompressor.reset(tjInitDecompress());
    return decompressor.get();
}

// Starts at 1, since 0 is the serial of an empty thumbnail. Atomic, so thumbnails made on
// different threads still get different numbers.
std::atomic<uint64_t> nextSerial { 1 };

} // namespace

CThumbnail CThumbnail::Compress(const CImage& image)
{
    CThumbnail thumb;
    const int w = image.GetWidth(), h = image.GetHeight();
    if (image.IsNull() || w <= 0 || h <= 0 || !Compressor())
        return thumb;
    // Null and 0 make TurboJPEG allocate the output itself, so it has to go back through tjFree,
    // whether or not the call succeeded.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // BGRX reads four bytes a pixel and ignores the fourth, so any alpha is lost.
    const int failed = tjCompress2(Compressor(), image.GetPixelAddress(0, 0), w, image.GetPitch(), h,
        TJPF_BGRX, &jpeg, &size, TJSAMP_444, Quality, 0);
    if (failed == 0) {
        thumb.m_jpeg.assign(jpeg, jpeg + size);
        thumb.m_width = w;
        thumb.m_height = h;
        thumb.m_serial = nextSerial++;
    }
    tjFree(jpeg);
    return thumb;
}

CThumbnail CThumbnail::Outline(int width, int height)
{
    CThumbnail thumb;
    if (width <= 0 || height <= 0)
        return thumb;
    thumb.m_width = width;
    thumb.m_height = height;
    thumb.m_outline = true;
    thumb.m_serial = nextSerial++;
    return thumb;
}

CThumbnail CThumbnail::FromJpeg(std::vector<uint8_t> jpeg, int width, int height)
{
    CThumbnail thumb;
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    if (jpeg.empty() || !Decompressor()
        || tjDecompressHeader3(Decompressor(), jpeg.data(), static_cast<unsigned long>(jpeg.size()), &w, &h,
               &subsampling, &colourspace)
            != 0
        || w != width || h != height || w <= 0 || h <= 0) {
        // Every rejection lands here, even a mere size mismatch, and the next use makes a new
        // decompressor.
        decompressor.reset();
        return thumb;
    }
    // ByteSize reports capacity, so spare room would count as memory held.
    jpeg.shrink_to_fit();
    thumb.m_jpeg = std::move(jpeg);
    thumb.m_width = w;
    thumb.m_height = h;
    thumb.m_serial = nextSerial++;
    return thumb;
}

CImage CThumbnail::Decode() const { return Decode({ m_width, m_height }); }

CImage CThumbnail::Decode(CSize atLeast) const
{
    // Every reducing scale the library offers (3/8, 5/8 and the like as well as the halvings): the
    // fewer pixels decoded, the less the shrinking after it costs too.
    int w = m_width, h = m_height, count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    for (int i = 0; factors && i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (f.num >= f.denom)
            continue;
        const int sw = TJSCALED(m_width, f), sh = TJSCALED(m_height, f);
        // For 380 x 285 and at least 100 x 75, 1/4 gives 95 x 72, too small, and 3/8 gives 143 x
        // 107, which is taken. Comparing with the best width so far makes the table's order
        // irrelevant; if no scale fits, the full size stays.
        if (sw >= atLeast.cx && sh >= atLeast.cy && sw < w) {
            w = sw;
            h = sh;
        }
    }
    CImage image;
    // An outline has no JPEG bytes and so returns a null image.
    if (m_jpeg.empty() || !Decompressor() || !image.Create(w, h, 24))
        return {};
    // TurboJPEG derives the scale from the width and height passed, so they must be the scaled
    // size chosen above.
    if (tjDecompress2(Decompressor(), m_jpeg.data(), static_cast<unsigned long>(m_jpeg.size()),
            image.GetPixelAddress(0, 0), w, image.GetPitch(), h, TJPF_BGRX, 0)
        != 0) {
        decompressor.reset();
        return {};
    }
    image.MarkDirty();
    return image;
}
