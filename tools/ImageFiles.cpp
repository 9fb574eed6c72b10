// Writing pictures: TurboJPEG for JPEG (with an optional EXIF orientation), cairo for PNG.
#include "tools/ImageFiles.h"

#include <cstdio>
#include <turbojpeg.h>

std::vector<uint8_t> EncodeJpeg(const CImage& image, int quality, int orientation)
{
    std::vector<uint8_t> out;
    if (image.IsNull() || image.GetWidth() == 0 || image.GetHeight() == 0)
        return out;
    std::unique_ptr<void, Deleter<tjDestroy>> tj(tjInitCompress());
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    if (tjCompress2(tj.get(), image.GetPixelAddress(0, 0), image.GetWidth(), image.GetPitch(),
            image.GetHeight(), TJPF_BGRX, &jpeg, &size, TJSAMP_420, quality, 0)
        != 0)
        return out;
    out.assign(jpeg, jpeg + size);
    tjFree(jpeg);
    if (orientation != 1) {
        // APP1 "Exif": a little-endian TIFF header with one IFD entry, the orientation.
        const uint8_t exif[] = { 0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 0x2A, 0x00, 0x08,
            0x00, 0x00, 0x00, 0x01, 0x00, 0x12, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00,
            static_cast<uint8_t>(orientation), 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 };
        out.insert(out.begin() + 2, std::begin(exif), std::end(exif));
    }
    return out;
}

bool WriteFileBytes(const CString& path, const std::vector<uint8_t>& bytes)
{
    std::unique_ptr<FILE, Deleter<fclose>> f(std::fopen(path.c_str(), "wb"));
    return f && (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size());
}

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
    cairo_surface_flush(copy.get());
    for (int y = 0; y < image.GetHeight(); ++y) {
        const uint8_t* src = image.GetPixelAddress(0, y);
        uint8_t* dst
            = cairo_image_surface_get_data(copy.get()) + y * cairo_image_surface_get_stride(copy.get());
        for (int x = 0; x < image.GetWidth(); ++x) {
            const unsigned a = src[4 * x + 3];
            for (int c = 0; c < 3; ++c)
                dst[4 * x + c] = static_cast<uint8_t>(src[4 * x + c] * a / 255);
            dst[4 * x + 3] = static_cast<uint8_t>(a);
        }
    }
    cairo_surface_mark_dirty(copy.get());
    return cairo_surface_write_to_png(copy.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}
