// PNG decoding: any colour type and depth into blue, green, red, alpha bytes.
#include "gfx/PngDecoder.h"

#include "gfx/JpegDecoder.h"

#include <csetjmp>
#include <cstring>
#include <png.h>

namespace {

unsigned Read32(const uint8_t* p) { return unsigned(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

struct MemoryReader {
    const std::vector<uint8_t>& bytes;
    size_t pos = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > reader->bytes.size() - reader->pos)
        png_error(png, "truncated");
    std::memcpy(out, reader->bytes.data() + reader->pos, count);
    reader->pos += count;
}

[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void QuietWarning(png_structp, png_const_charp) { }

// Through libpng's full interface, which can scale 16-bit channels to 8 without the simplified
// interface's gamma handling (it takes 16-bit values for linear light and re-encodes them).
CImage DecodeDeepPng(const std::vector<uint8_t>& bytes)
{
    struct Read {
        png_structp png = nullptr;
        png_infop info = nullptr;
        CImage image;
        std::vector<png_bytep> rows;
        ~Read() { png_destroy_read_struct(&png, &info, nullptr); }
    };
    // Everything libpng's error jump may leave behind lives on the heap, reached through a pointer
    // that is not changed after setjmp.
    const auto read = std::make_unique<Read>();
    MemoryReader reader { bytes };
    // A file that does not decode is reported by its caller, once; libpng says nothing itself.
    read->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (!read->png || !(read->info = png_create_info_struct(read->png)))
        return {};
    if (setjmp(png_jmpbuf(read->png)))
        return {};
    png_set_read_fn(read->png, &reader, ReadFromMemory);
    png_read_info(read->png, read->info);
    const png_uint_32 width = png_get_image_width(read->png, read->info);
    const png_uint_32 height = png_get_image_height(read->png, read->info);
    const int colourType = png_get_color_type(read->png, read->info);
    const bool alpha
        = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(read->png, read->info, PNG_INFO_tRNS);
    png_set_scale_16(read->png);
    png_set_expand(read->png);
    png_set_gray_to_rgb(read->png);
    png_set_bgr(read->png);
    if (!alpha)
        png_set_filler(read->png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(read->png);
    png_read_update_info(read->png, read->info);
    if (!read->image.Create(int(width), int(height), alpha ? 32 : 24, CImage::createAlphaChannel)
        || read->image.IsNull() || png_get_rowbytes(read->png, read->info) != size_t(width) * 4)
        return {};
    read->rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        read->rows[y] = read->image.GetPixelAddress(0, int(y));
    png_read_image(read->png, read->rows.data());
    read->image.MarkDirty();
    return std::move(read->image);
}

} // namespace

bool IsPng(const std::vector<uint8_t>& bytes)
{
    static const uint8_t signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    return bytes.size() >= 8 && std::memcmp(bytes.data(), signature, 8) == 0;
}

bool ReadPngSize(const std::vector<uint8_t>& bytes, long long& width, long long& height)
{
    if (!IsPng(bytes) || bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return false;
    width = Read32(bytes.data() + 16);
    height = Read32(bytes.data() + 20);
    return true;
}

bool TooLarge(long long width, long long height)
{
    // Either side alone first: the product of two 32-bit sides overflows.
    return width > MaxPhotoPixels || height > MaxPhotoPixels || width * height > MaxPhotoPixels;
}

CImage DecodePng(const std::vector<uint8_t>& bytes)
{
    long long declaredWidth = 0, declaredHeight = 0;
    if (!ReadPngSize(bytes, declaredWidth, declaredHeight) || TooLarge(declaredWidth, declaredHeight))
        return {};
    if (bytes.size() > 24 && bytes[24] == 16)
        return DecodeDeepPng(bytes);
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
