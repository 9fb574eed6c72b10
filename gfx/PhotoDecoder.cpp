// Participants' photos: JPEG by DCT scaling and EXIF orientation, PNG by full decode.
#include "gfx/PhotoDecoder.h"

#include "gfx/JpegDecoder.h"
#include "gfx/PngDecoder.h"

#include <cstdio>
#include <new>

namespace {

CImage Fitted(const CImage& upright, const PhotoFit& fit)
{
    if (upright.IsNull() || upright.GetWidth() <= 0 || upright.GetHeight() <= 0)
        return {};
    CSize target = fit(upright.GetWidth(), upright.GetHeight());
    if (target.cx < 0 || target.cy < 0)
        return {};
    return ScaleImage(upright, target.cx, target.cy);
}

CImage LoadJpegPhoto(const std::vector<uint8_t>& bytes, const PhotoFit& fit, DecodePath path, CString& why)
{
    JpegInfo info = ReadJpegInfo(bytes);
    if (!info.valid) {
        why = "damaged JPEG header";
        return {};
    }
    if (const char* refusal = JpegRefusal(info)) {
        why = CString(refusal) + " (" + std::to_string(info.width) + " x " + std::to_string(info.height)
            + (info.progressive ? ", progressive, " + std::to_string(info.scans) + " scans" : CString())
            + ")";
        return {};
    }
    bool turned = info.orientation >= 5;
    int uprightWidth = turned ? info.height : info.width;
    int uprightHeight = turned ? info.width : info.height;
    CSize target = fit(uprightWidth, uprightHeight);
    if (target.cx < 0 || target.cy < 0)
        return {};
    int storedTargetWidth = turned ? target.cy : target.cx;
    int storedTargetHeight = turned ? target.cx : target.cy;
    int scale = path == DecodePath::Fast
        ? ChooseJpegScale(info.width, info.height, storedTargetWidth, storedTargetHeight)
        : 8;
    CImage stored = DecodeJpeg(bytes, info, scale);
    if (stored.IsNull()) {
        why = "truncated or damaged";
        return {};
    }
    CImage upright = info.orientation > 1 ? OrientImage(stored, info.orientation) : std::move(stored);
    return ScaleImage(upright, target.cx, target.cy);
}

// A photo's file, read only when it can be one: no larger than any camera makes and beginning as
// a JPEG or a PNG does. Empty, with the reason, otherwise.
std::vector<uint8_t> ReadPhotoFile(const CString& file, CString& why)
{
    std::vector<uint8_t> bytes;
    std::unique_ptr<FILE, Deleter<fclose>> f(std::fopen(file.c_str(), "rb"));
    if (!f) {
        why = "unreadable";
        return bytes;
    }
    const auto tooLarge = [&] {
        why = "too large a file for a photo (over " + std::to_string(MaxPhotoFileBytes >> 20) + " MB)";
        bytes.clear();
        return std::move(bytes);
    };
    // Larger than the bound when a byte stands past it: told without reading the file, through
    // the file already open, whatever the characters of its name.
    if (std::fseek(f.get(), static_cast<long>(MaxPhotoFileBytes), SEEK_SET) == 0) {
        const bool beyond = std::fgetc(f.get()) != EOF;
        std::rewind(f.get());
        if (beyond)
            return tooLarge();
    }
    constexpr size_t HeadBytes = 65536;
    bytes.resize(HeadBytes);
    bytes.resize(std::fread(bytes.data(), 1, HeadBytes, f.get()));
    if (bytes.size() == HeadBytes && !IsJpeg(bytes) && !IsPng(bytes)) {
        why = "not a JPEG or PNG";
        bytes.clear();
        return bytes;
    }
    // The rest, up to the bound: a file may grow while it is read, or be no regular file at all.
    uint8_t chunk[65536];
    for (size_t n; bytes.size() >= HeadBytes && (n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0;) {
        if (bytes.size() + n > MaxPhotoFileBytes)
            return tooLarge();
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    if (std::ferror(f.get())) {
        why = "unreadable";
        bytes.clear();
    }
    return bytes;
}

} // namespace

CImage LoadPhoto(const CString& file, const PhotoFit& fit, DecodePath path, CString* why)
{
    CString reason;
    try {
        const std::vector<uint8_t> bytes = ReadPhotoFile(file, reason);
        if (reason.empty())
            return DecodePhoto(bytes, fit, path, why);
    } catch (const std::bad_alloc&) {
        // Memory runs out for this photo alone: it is left out, and the draw goes on.
        reason = "not enough memory to decode it";
    }
    if (why)
        *why = reason;
    return {};
}

CImage DecodePhoto(const std::vector<uint8_t>& bytes, const PhotoFit& fit, DecodePath path, CString* why)
{
    CString reason;
    CImage photo;
    if (IsJpeg(bytes)) {
        photo = LoadJpegPhoto(bytes, fit, path, reason);
    } else if (IsPng(bytes)) {
        long long w = 0, h = 0;
        ReadPngSize(bytes, w, h);
        photo = Fitted(DecodePng(bytes), fit);
        if (photo.IsNull())
            reason = TooLarge(w, h) ? "too large (" + std::to_string(w) + " x " + std::to_string(h) + ")"
                                    : CString("truncated or damaged PNG");
    } else {
        reason = "not a JPEG or PNG";
    }
    if (photo.IsNull() && why)
        *why = reason.empty() ? CString("does not decode") : reason;
    return photo;
}
