// Participants' photos: decoded upright and scaled to the size their use asks for.
#pragma once

#include "gfx/Image.h"

#include <functional>

// Given the upright size of a photo, the size it is to be shown at.
using PhotoFit = std::function<CSize(int width, int height)>;

enum class DecodePath {
    Fast, // JPEG at the smallest DCT scale that still covers the target, then area scaling
    Plain, // full-size decode, then area scaling
};

// No camera makes a photo file this large: a larger one is refused before it is read.
constexpr uint64_t MaxPhotoFileBytes = uint64_t(256) << 20;

// A 24-bit image of exactly the size `fit` gives; an empty image when the file does not decode,
// and then `why` (when given) says why in a few words. A target with a side of 0 gives an image
// without pixels.
CImage LoadPhoto(
    const CString& path, const PhotoFit& fit, DecodePath path_ = DecodePath::Fast, CString* why = nullptr);
// The same from a file's bytes.
CImage DecodePhoto(const std::vector<uint8_t>& bytes, const PhotoFit& fit,
    DecodePath path_ = DecodePath::Fast, CString* why = nullptr);
