// PNG decoding: any colour type and depth into blue, green, red, alpha bytes.
#include "gfx/PngDecoder.h"

#include <cstring>
#include <png.h>

bool IsPng(const std::vector<uint8_t>& bytes)
{
    static const uint8_t signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    return bytes.size() >= 8 && std::memcmp(bytes.data(), signature, 8) == 0;
}

CImage DecodePng(const std::vector<uint8_t>& bytes)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return {};
    // Alpha channels, grey with alpha and palettes with tRNS all report alpha here.
    bool alpha = png.format & PNG_FORMAT_FLAG_ALPHA;
    CImage image;
    if (png.width > 0x7FFFFFFF || png.height > 0x7FFFFFFF
        || !image.Create(int(png.width), int(png.height), alpha ? 32 : 24, CImage::createAlphaChannel)
        || image.GetWidth() == 0 || image.GetHeight() == 0) {
        png_image_free(&png);
        return {};
    }
    png.format = PNG_FORMAT_BGRA;
    if (!png_image_finish_read(&png, nullptr, image.GetPixelAddress(0, 0), image.GetPitch(), nullptr)) {
        png_image_free(&png);
        return {};
    }
    image.MarkDirty();
    return image;
}
