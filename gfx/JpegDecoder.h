// JPEG decoding through TurboJPEG, with the EXIF orientation phones write.
#pragma once

#include "gfx/Image.h"

#include <vector>

// Beyond what a camera makes (200-megapixel phone photos load): refused before decoding, as are
// progressive files beyond what their whole-picture buffers may take, or with endless scans.
constexpr long long MaxPhotoPixels = 300'000'000;
constexpr long long MaxProgressivePixels = 100'000'000;
constexpr int MaxJpegScans = 500;

struct JpegInfo {
    bool valid = false;
    int width = 0; // as stored, before orientation
    int height = 0;
    int orientation = 1; // EXIF 1 to 8; 1 is upright
    int colorspace = 0; // TurboJPEG's TJCS_
    bool progressive = false;
    int scans = 0;
    bool adobe = false; // an Adobe segment: CMYK stored inverted
};

bool IsJpeg(const std::vector<uint8_t>& bytes);
JpegInfo ReadJpegInfo(const std::vector<uint8_t>& bytes);
// Why a JPEG is not to be decoded at all, or null.
const char* JpegRefusal(const JpegInfo& info);
// The EXIF orientation tag of a JPEG's APP1 segment, 1 when there is none.
int ReadExifOrientation(const uint8_t* data, size_t size);
// Decodes at `scaleNum`/8 of the stored size (1 to 8), 24 bits, as stored (not turned upright);
// CMYK and YCCK files come out in RGB. An empty image when the data does not decode, is truncated
// or is refused.
CImage DecodeJpeg(const std::vector<uint8_t>& bytes, JpegInfo info, int scaleNum = 8);
// The smallest scale numerator n (of 8) whose output is still at least width x height.
int ChooseJpegScale(int storedWidth, int storedHeight, int width, int height);
// Turns an image as stored into its upright form.
CImage OrientImage(const CImage& src, int orientation);
