// PNG decoding through libpng's simplified interface.
#pragma once

#include "gfx/Image.h"

#include <vector>

bool IsPng(const std::vector<uint8_t>& bytes);
// 32 bits with straight alpha when the file has any transparency, else 24 bits.
CImage DecodePng(const std::vector<uint8_t>& bytes);
