// Writing pictures to files, for the generators, the tests and the benchmarks.
#pragma once

#include "gfx/Image.h"

// A JPEG of the image's colours; with an orientation other than 1 an EXIF segment carries it.
bool SaveJpeg(const CImage& image, const CString& path, int quality = 90, int orientation = 1);
std::vector<uint8_t> EncodeJpeg(const CImage& image, int quality = 90, int orientation = 1);
// A PNG; an image with alpha is written with straight alpha, as skins keep it on disk.
bool SavePng(const CImage& image, const CString& path);
bool WriteFileBytes(const CString& path, const std::vector<uint8_t>& bytes);
