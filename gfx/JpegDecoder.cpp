// JPEG decoding: header, EXIF orientation, DCT-scaled decompression, turning upright.
#include "gfx/JpegDecoder.h"

#include "gfx/ThreadHandles.h"

#include <cstring>
#include <turbojpeg.h>

namespace {

// One decompressor per thread: the loader's workers decode side by side.
thread_local ThreadHandle<void, tjDestroy> decompressor;

tjhandle Decompressor()
{
    // Made on the thread's first use, and again on the next use after a reset.
    if (!decompressor)
        decompressor.reset(tjInitDecompress());
    return decompressor.get();
}

// A header that fails to read leaves TurboJPEG's decompressor in the middle of its work, and every
// later file on that thread would fail with it: a failed call gets a fresh one.
void ResetDecompressor() { decompressor.reset(); }

// The size at num eighths, rounded up: 1001 at one eighth is 1008 / 8 = 126, and at eight eighths
// it stays 1001.
int Scaled(int size, int num) { return (size * num + 7) / 8; }

unsigned Read16(const uint8_t* p, bool little) { return little ? p[0] | p[1] << 8 : p[0] << 8 | p[1]; }

unsigned Read32(const uint8_t* p, bool little)
{
    // The top byte is made unsigned before the shift, as a promoted int would have its sign bit
    // overwritten.
    return little ? p[0] | p[1] << 8 | p[2] << 16 | unsigned(p[3]) << 24
                  : unsigned(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// Anything malformed, cut short or without the tag gives 1, which means upright, so a damaged EXIF
// block does not stop the picture from loading.
int OrientationFromTiff(const uint8_t* tiff, size_t size)
{
    if (size < 8)
        return 1;
    bool little;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        little = true;
    else if (tiff[0] == 'M' && tiff[1] == 'M')
        little = false;
    else
        return 1;
    size_t ifd = Read32(tiff + 4, little);
    if (ifd + 2 > size)
        return 1;
    unsigned count = Read16(tiff + ifd, little);
    for (unsigned i = 0; i < count; ++i) {
        // Entries are 12 bytes each after a two-byte count: with the directory at 8, the second
        // entry starts at 8 + 2 + 12 = 22.
        size_t entry = ifd + 2 + 12 * size_t(i);
        if (entry + 12 > size)
            return 1;
        if (Read16(tiff + entry, little) == 0x0112) {
            // The value field starts 8 bytes into the entry, and a 16-bit value occupies its first
            // two bytes in either byte order.
            unsigned value = Read16(tiff + entry + 8, little);
            return value >= 1 && value <= 8 ? int(value) : 1;
        }
    }
    return 1;
}

} // namespace

bool IsJpeg(const std::vector<uint8_t>& bytes)
{
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

namespace {

// The markers before the first scan: the frame's kind and an Adobe segment; then every scan.
void ReadJpegMarkers(const std::vector<uint8_t>& bytes, JpegInfo& info)
{
    const uint8_t* data = bytes.data();
    const size_t size = bytes.size();
    size_t pos = 2;
    while (pos + 4 <= size && data[pos] == 0xFF) {
        const uint8_t marker = data[pos + 1];
        // Extra 0xFF bytes may pad the space before a marker, so only one byte is skipped.
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            break;
        // The length counts its own two bytes but not the marker's, so the next marker is at pos +
        // 2 + length, and a length under 2 cannot be right.
        const size_t length = size_t(data[pos + 2]) << 8 | data[pos + 3];
        if (length < 2 || pos + 2 + length > size)
            break;
        // These are the progressive frame types; JpegRefusal holds such files to further limits on
        // pixels and scans.
        if (marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE)
            info.progressive = true;
        if (marker == 0xEE && length >= 7 && std::memcmp(data + pos + 4, "Adobe", 5) == 0)
            info.adobe = true;
        pos += 2 + length;
    }
    // Inside entropy-coded data 0xFF is followed only by 0x00 or a restart marker, so each
    // 0xFF 0xDA pair starts a scan (an embedded EXIF thumbnail adds its own few).
    for (size_t i = 0; i + 1 < size; ++i)
        info.scans += data[i] == 0xFF && data[i + 1] == 0xDA;
}

// Adobe's files store CMYK inverted: 255 is no ink.
void CmykToBgrx(const uint8_t* cmyk, CImage& image, bool inverted)
{
    const int w = image.GetWidth(), h = image.GetHeight();
    for (int y = 0; y < h; ++y) {
        uint8_t* out = image.GetPixelAddress(0, y);
        for (int x = 0; x < w; ++x, cmyk += 4, out += 4) {
            // Both conventions are brought to 255 for no ink, so that multiplying a colour by k
            // darkens it.
            const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
            for (int c = 0; c < 3; ++c) {
                const unsigned ink = inverted ? cmyk[c] : 255u - cmyk[c];
                // Adding 127 rounds to nearest: 200 with k 128 gives 25727 / 255 = 100. Cyan sets
                // red, which is byte 2 of the pixel, and yellow sets blue, byte 0.
                out[2 - c] = static_cast<uint8_t>((ink * k + 127) / 255);
            }
        }
    }
}

} // namespace

int ReadExifOrientation(const uint8_t* data, size_t size)
{
    size_t pos = 2;
    while (pos + 4 <= size && data[pos] == 0xFF) {
        uint8_t marker = data[pos + 1];
        // These markers carry no length, so reading one would misplace every later step; a padding
        // 0xFF advances one byte, the others two.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01 || marker == 0xFF) {
            pos += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            break;
        size_t length = size_t(data[pos + 2]) << 8 | data[pos + 3];
        if (length < 2 || pos + 2 + length > size)
            break;
        const uint8_t* body = data + pos + 4;
        size_t bodySize = length - 2;
        // Offsets within the TIFF data count from just after this six-byte header, so the pointer
        // passed on starts there. Segments of the same marker with other content are passed over.
        if (marker == 0xE1 && bodySize >= 6 && std::memcmp(body, "Exif\0\0", 6) == 0)
            return OrientationFromTiff(body + 6, bodySize - 6);
        pos += 2 + length;
    }
    return 1;
}

JpegInfo ReadJpegInfo(const std::vector<uint8_t>& bytes)
{
    JpegInfo info;
    if (!IsJpeg(bytes))
        return info;
    int subsamp = 0, colorspace = 0;
    if (tjDecompressHeader3(Decompressor(), bytes.data(), static_cast<unsigned long>(bytes.size()),
            &info.width, &info.height, &subsamp, &colorspace)
        != 0) {
        ResetDecompressor();
        return JpegInfo {};
    }
    if (info.width <= 0 || info.height <= 0)
        return JpegInfo {};
    info.orientation = ReadExifOrientation(bytes.data(), bytes.size());
    info.colorspace = colorspace;
    ReadJpegMarkers(bytes, info);
    // Set last, so that info returned from any earlier exit is not valid and DecodeJpeg refuses
    // it.
    info.valid = true;
    return info;
}

const char* JpegRefusal(const JpegInfo& info)
{
    // Widened before multiplying: 50000 by 50000 is 2.5 billion, more than an int holds.
    const long long pixels = static_cast<long long>(info.width) * info.height;
    if (pixels > MaxPhotoPixels || (info.progressive && pixels > MaxProgressivePixels))
        return "too large";
    if (info.progressive && info.scans > MaxJpegScans)
        return "too many scans";
    return nullptr;
}

// Picks the smallest scale that still covers the wanted size on both sides. For 4000 by 3000
// stored and 1000 by 700 wanted, one eighth gives a width of 500, too small, and two eighths give
// 1000 by 750, so the result is 2. A size larger than the stored one gets 8, full size.
int ChooseJpegScale(int storedWidth, int storedHeight, int width, int height)
{
    for (int num = 1; num < 8; ++num)
        if (Scaled(storedWidth, num) >= width && Scaled(storedHeight, num) >= height)
            return num;
    return 8;
}

CImage DecodeJpeg(const std::vector<uint8_t>& bytes, JpegInfo info, int scaleNum)
{
    // A caller that has already read the header passes its info and saves a second reading; a
    // default JpegInfo has it read here.
    if (!info.valid)
        info = ReadJpegInfo(bytes);
    if (!info.valid || JpegRefusal(info))
        return {};
    int width = Scaled(info.width, scaleNum);
    int height = Scaled(info.height, scaleNum);
    CImage image;
    if (!image.Create(width, height, 24))
        return {};
    tjhandle tj = Decompressor();
    // Print shops' CMYK and YCCK files decode as CMYK, then turn into RGB.
    const bool cmyk = info.colorspace == TJCS_CMYK || info.colorspace == TJCS_YCCK;
    // The inks are packed without gaps, width * 4 bytes a row, which CmykToBgrx relies on as it
    // steps through them; the image's own rows follow its pitch.
    std::vector<uint8_t> inks(cmyk ? size_t(width) * size_t(height) * 4 : 0);
    uint8_t* out = cmyk ? inks.data() : image.GetPixelAddress(0, 0);
    if (tjDecompress2(tj, bytes.data(), static_cast<unsigned long>(bytes.size()), out, width,
            cmyk ? width * 4 : image.GetPitch(), height, cmyk ? TJPF_CMYK : TJPF_BGRX, 0)
        != 0) {
        // Warnings about stray bytes leave a whole picture; a file that ends early does not.
        const bool whole
            = tjGetErrorCode(tj) == TJERR_WARNING && !std::strstr(tjGetErrorStr2(tj), "Premature end");
        // The error code and text belong to the decompressor, so they are read before it is
        // discarded.
        ResetDecompressor();
        if (!whole)
            return {};
    }
    if (cmyk)
        CmykToBgrx(inks.data(), image, info.adobe);
    image.MarkDirty();
    return image;
}

CImage OrientImage(const CImage& src, int orientation)
{
    // An upright picture still needs a new image, because CImage can be moved but not copied;
    // scaling to the same size makes one.
    if (orientation <= 1 || orientation > 8 || src.IsNull() || src.GetWidth() == 0 || src.GetHeight() == 0)
        return ScaleImage(src, src.GetWidth(), src.GetHeight());
    int w = src.GetWidth(), h = src.GetHeight();
    bool swap = orientation >= 5;
    CImage out;
    if (!out.Create(swap ? h : w, swap ? w : h, 24))
        return {};
    int ow = out.GetWidth(), oh = out.GetHeight();
    for (int y = 0; y < oh; ++y) {
        auto* dst = reinterpret_cast<uint32_t*>(out.GetPixelAddress(0, y));
        for (int x = 0; x < ow; ++x) {
            // The loop runs over the output and finds the source pixel for each place, so every
            // output pixel is written once. For orientation 6 and a 400 by 300 source, the output
            // is 300 by 400 and its top left pixel comes from (0, 299), the source's bottom left:
            // a quarter turn clockwise.
            int sx = 0, sy = 0;
            switch (orientation) {
            case 2:
                sx = w - 1 - x;
                sy = y;
                break;
            case 3:
                sx = w - 1 - x;
                sy = h - 1 - y;
                break;
            case 4:
                sx = x;
                sy = h - 1 - y;
                break;
            case 5:
                sx = y;
                sy = x;
                break;
            case 6:
                sx = y;
                sy = h - 1 - x;
                break;
            case 7:
                sx = w - 1 - y;
                sy = h - 1 - x;
                break;
            case 8:
                sx = w - 1 - y;
                sy = x;
                break;
            }
            std::memcpy(dst + x, src.GetPixelAddress(sx, sy), 4);
        }
    }
    out.MarkDirty();
    return out;
}
