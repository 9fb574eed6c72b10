// PNG decoding through libpng.
#pragma once

#include "gfx/Image.h"

#include <vector>

bool IsPng(const std::vector<uint8_t>& bytes);
// The picture's declared size, from its header; false when there is no header.
bool ReadPngSize(const std::vector<uint8_t>& bytes, long long& width, long long& height);
// Whether a declared size is beyond MaxPhotoPixels (each side up to 2^32 - 1).
bool TooLarge(long long width, long long height);
// 32 bits with straight alpha when the file has any transparency, else 24 bits. 16-bit channels
// come down to 8 bits as they are, with no gamma conversion. An empty image for a file that does
// not decode, or whose declared size is beyond MaxPhotoPixels.
CImage DecodePng(const std::vector<uint8_t>& bytes);
