// Writing pictures to files, for the generators, the tests and the benchmarks.
#pragma once

#include "gfx/Image.h"

// A JPEG of the image's colours; with an orientation other than 1 an EXIF segment carries it.
bool SaveJpeg(const CImage& image, const CString& path, int quality = 90, int orientation = 1);
std::vector<uint8_t> EncodeJpeg(
    const CImage& image, int quality = 90, int orientation = 1, bool progressive = false);
// A JPEG of one colour given in CMYK, as print shops write them: stored as CMYK or as YCCK, with or
// without Adobe's segment (whose files keep the inks inverted: 255 is no ink).
std::vector<uint8_t> EncodeCmykJpeg(int width, int height, const uint8_t cmyk[4], bool ycck, bool adobe);
// A PNG of 8 or 16 bits a channel, the image's straight colours as they are (16 bits: v x 257).
std::vector<uint8_t> EncodePng(const CImage& image, int bitDepth);
// A PNG; an image with alpha is written with straight alpha, as skins keep it on disk.
bool SavePng(const CImage& image, const CString& path);
bool WriteFileBytes(const CString& path, const std::vector<uint8_t>& bytes);
