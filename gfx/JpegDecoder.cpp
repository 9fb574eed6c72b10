// JPEG decoding: header, EXIF orientation, DCT-scaled decompression, turning upright.
#include "gfx/JpegDecoder.h"

#include <cstring>
#include <turbojpeg.h>

namespace {

using TjHandle = std::unique_ptr<void, Deleter<tjDestroy>>;

// One decompressor per thread: the loader's workers decode side by side.
tjhandle Decompressor()
{
    thread_local TjHandle handle(tjInitDecompress());
    return handle.get();
}

int Scaled(int size, int num) { return (size * num + 7) / 8; }

unsigned Read16(const uint8_t* p, bool little) { return little ? p[0] | p[1] << 8 : p[0] << 8 | p[1]; }

unsigned Read32(const uint8_t* p, bool little)
{
    return little ? p[0] | p[1] << 8 | p[2] << 16 | unsigned(p[3]) << 24
                  : unsigned(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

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
        size_t entry = ifd + 2 + 12 * size_t(i);
        if (entry + 12 > size)
            return 1;
        if (Read16(tiff + entry, little) == 0x0112) {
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

int ReadExifOrientation(const uint8_t* data, size_t size)
{
    size_t pos = 2;
    while (pos + 4 <= size && data[pos] == 0xFF) {
        uint8_t marker = data[pos + 1];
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
    if (tjDecompressHeader3(
            Decompressor(), bytes.data(), bytes.size(), &info.width, &info.height, &subsamp, &colorspace)
            != 0
        || info.width <= 0 || info.height <= 0)
        return JpegInfo {};
    info.orientation = ReadExifOrientation(bytes.data(), bytes.size());
    info.valid = true;
    return info;
}

int ChooseJpegScale(int storedWidth, int storedHeight, int width, int height)
{
    for (int num = 1; num < 8; ++num)
        if (Scaled(storedWidth, num) >= width && Scaled(storedHeight, num) >= height)
            return num;
    return 8;
}

CImage DecodeJpeg(const std::vector<uint8_t>& bytes, JpegInfo info, int scaleNum)
{
    if (!info.valid)
        info = ReadJpegInfo(bytes);
    if (!info.valid)
        return {};
    int width = Scaled(info.width, scaleNum);
    int height = Scaled(info.height, scaleNum);
    CImage image;
    if (!image.Create(width, height, 24))
        return {};
    tjhandle tj = Decompressor();
    if (tjDecompress2(tj, bytes.data(), bytes.size(), image.GetPixelAddress(0, 0), width, image.GetPitch(),
            height, TJPF_BGRX, 0)
        != 0) {
        // Warnings about stray bytes leave a whole picture; a file that ends early does not.
        if (tjGetErrorCode(tj) != TJERR_WARNING || std::strstr(tjGetErrorStr2(tj), "Premature end"))
            return {};
    }
    image.MarkDirty();
    return image;
}

CImage OrientImage(const CImage& src, int orientation)
{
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
