// Writing pictures: TurboJPEG for JPEG (with an optional EXIF orientation), cairo for PNG.
#include "tools/ImageFiles.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <png.h>
#include <turbojpeg.h>

// Returns an empty vector when the image is null or has no area, or when compression fails. The
// orientation is only recorded in the EXIF segment: the pixels are written as they stand, so the
// caller must have turned them already.
std::vector<uint8_t> EncodeJpeg(const CImage& image, int quality, int orientation, bool progressive)
{
    std::vector<uint8_t> out;
    if (image.IsNull() || image.GetWidth() == 0 || image.GetHeight() == 0)
        return out;
    std::unique_ptr<void, Deleter<tjDestroy>> tj(tjInitCompress());
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // TJPF_BGRX reads four bytes a pixel and ignores the fourth, so alpha is dropped. The pitch is
    // passed because a row in memory need not end where its pixels do.
    if (tjCompress2(tj.get(), image.GetPixelAddress(0, 0), image.GetWidth(), image.GetPitch(),
            image.GetHeight(), TJPF_BGRX, &jpeg, &size, TJSAMP_420, quality,
            progressive ? TJFLAG_PROGRESSIVE : 0)
        != 0)
        return out;
    // TurboJPEG allocated the buffer itself, since jpeg went in as null, so it is copied out and
    // then released with tjFree.
    out.assign(jpeg, jpeg + size);
    tjFree(jpeg);
    if (orientation != 1) {
        // APP1 "Exif": a little-endian TIFF header with one IFD entry, the orientation.
        const uint8_t exif[] = { 0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 0x2A, 0x00, 0x08,
            0x00, 0x00, 0x00, 0x01, 0x00, 0x12, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00,
            static_cast<uint8_t>(orientation), 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 };
        // The segment goes in behind the two-byte start marker, which must stay first in a JPEG.
        // Its length field, 0x22 = 34, counts itself but not the FF E1 before it: the array's 36
        // bytes less 2. Adding an entry means changing that length too.
        out.insert(out.begin() + 2, std::begin(exif), std::end(exif));
    }
    return out;
}

// The four bytes are stored as given, with no inversion here, so for an Adobe file the caller
// passes inks already inverted. Width and height must be above zero: the standard libjpeg error
// handler ends the process on an error.
std::vector<uint8_t> EncodeCmykJpeg(int width, int height, const uint8_t cmyk[4], bool ycck, bool adobe)
{
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr errors {};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &memory, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    // The defaults are derived from in_color_space, so that must be set first; they would also
    // overwrite any setting made before this call.
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, ycck ? JCS_YCCK : JCS_CMYK);
    // This must follow jpeg_set_colorspace, which turns the Adobe marker on by itself for CMYK and
    // YCCK; set earlier, a false adobe would be lost.
    cinfo.write_Adobe_marker = adobe ? TRUE : FALSE;
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = cmyk[i % 4];
    // One row serves the whole picture, since every pixel is the same. next_scanline is advanced
    // by the write itself, which ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = { row.data() };
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // libjpeg sets memory and size to their final values only in jpeg_finish_compress. The buffer
    // came from malloc and is not freed by jpeg_destroy_compress.
    std::vector<uint8_t> out(memory, memory + size);
    std::free(memory);
    jpeg_destroy_compress(&cinfo);
    return out;
}

namespace {

// libpng hands over the file in many small pieces, so each is appended; the vector is the pointer
// given to png_set_write_fn.
void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

} // namespace

std::vector<uint8_t> EncodePng(const CImage& image, int bitDepth)
{
    // The vector lives on the heap so that the pointer to it does not change after setjmp, and is
    // still valid when an error jumps back.
    auto out = std::make_unique<std::vector<uint8_t>>();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here with a nonzero result; the caller then gets an
    // empty vector.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    const int w = image.GetWidth(), h = image.GetHeight(), channels = image.HasAlpha() ? 4 : 3;
    png_set_write_fn(png, out.get(), AppendToVector, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), bitDepth,
        image.HasAlpha() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // bitDepth must be 8 or 16, giving 1 or 2 bytes a sample: an opaque row 600 pixels wide at 16
    // bits takes 600 x 3 x 2 = 3600 bytes.
    const size_t bytesPerSample = static_cast<size_t>(bitDepth / 8);
    std::vector<uint8_t> row(static_cast<size_t>(w) * static_cast<size_t>(channels) * bytesPerSample);
    for (int y = 0; y < h; ++y) {
        const uint8_t* bgra = image.GetPixelAddress(0, y);
        size_t i = 0;
        for (int x = 0; x < w; ++x) {
            const uint8_t rgba[4] = { bgra[4 * x + 2], bgra[4 * x + 1], bgra[4 * x], bgra[4 * x + 3] };
            for (int c = 0; c < channels; ++c)
                for (size_t b = 0; b < bytesPerSample; ++b)
                    row[i++] = rgba[c]; // v, or v v: v x 257 big-endian
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::move(*out);
}

// An existing file is replaced, and empty bytes give an empty file and success.
bool WriteFileBytes(const CString& path, const std::vector<uint8_t>& bytes)
{
    std::unique_ptr<FILE, Deleter<fclose>> f(std::fopen(path.c_str(), "wb"));
    return f && (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size());
}

// Encoding comes before the file is opened, so a picture that cannot be encoded leaves an existing
// file untouched.
bool SaveJpeg(const CImage& image, const CString& path, int quality, int orientation)
{
    const std::vector<uint8_t> bytes = EncodeJpeg(image, quality, orientation);
    return !bytes.empty() && WriteFileBytes(path, bytes);
}

bool SavePng(const CImage& image, const CString& path)
{
    if (image.IsNull() || !image.Surface())
        return false;
    if (!image.HasAlpha())
        return cairo_surface_write_to_png(image.Surface(), path.c_str()) == CAIRO_STATUS_SUCCESS;
    // cairo takes its surfaces as premultiplied; a skin's straight alpha is written as it is.
    SurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.GetWidth(), image.GetHeight()));
    // cairo requires a flush before its pixels are touched directly, and the mark_dirty below once
    // they have been changed.
    cairo_surface_flush(copy.get());
    for (int y = 0; y < image.GetHeight(); ++y) {
        const uint8_t* src = image.GetPixelAddress(0, y);
        uint8_t* dst
            = cairo_image_surface_get_data(copy.get()) + y * cairo_image_surface_get_stride(copy.get());
        for (int x = 0; x < image.GetWidth(); ++x) {
            // Cairo divides by alpha again when it writes, so the colours are multiplied by it
            // here: 200 at alpha 128 becomes 200 x 128 / 255 = 100, and comes back within
            // rounding. At alpha 0 the colour is lost, whereas EncodePng keeps it.
            const unsigned a = src[4 * x + 3];
            for (int c = 0; c < 3; ++c)
                dst[4 * x + c] = static_cast<uint8_t>(src[4 * x + c] * a / 255);
            dst[4 * x + 3] = static_cast<uint8_t>(a);
        }
    }
    cairo_surface_mark_dirty(copy.get());
    return cairo_surface_write_to_png(copy.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}
