// JPEG decoding through TurboJPEG, with the EXIF orientation phones write.
#pragma once

#include "gfx/Image.h"

#include <vector>

struct JpegInfo {
    bool valid = false;
    int width = 0; // as stored, before orientation
    int height = 0;
    int orientation = 1; // EXIF 1 to 8; 1 is upright
};

bool IsJpeg(const std::vector<uint8_t>& bytes);
JpegInfo ReadJpegInfo(const std::vector<uint8_t>& bytes);
// The EXIF orientation tag of a JPEG's APP1 segment, 1 when there is none.
int ReadExifOrientation(const uint8_t* data, size_t size);
// Decodes at `scaleNum`/8 of the stored size (1 to 8), 24 bits, as stored (not turned upright).
// An empty image when the data does not decode or is truncated.
CImage DecodeJpeg(const std::vector<uint8_t>& bytes, JpegInfo info, int scaleNum = 8);
// The smallest scale numerator n (of 8) whose output is still at least width x height.
int ChooseJpegScale(int storedWidth, int storedHeight, int width, int height);
// Turns an image as stored into its upright form.
CImage OrientImage(const CImage& src, int orientation);
