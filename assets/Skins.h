// The six skin images and their preparation.
#pragma once

#include "gfx/Image.h"

// Skins keep straight alpha on disk; cairo blends premultiplied colours.
void PremultiplyAlpha(CImage& image);
