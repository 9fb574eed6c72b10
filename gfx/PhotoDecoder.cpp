// Participants' photos: JPEG by DCT scaling and EXIF orientation, PNG by full decode.
#include "gfx/PhotoDecoder.h"

#include "gfx/JpegDecoder.h"
#include "gfx/PngDecoder.h"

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

} // namespace

CImage LoadPhoto(const CString& file, const PhotoFit& fit, DecodePath path, CString* why)
{
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(file, bytes)) {
        if (why)
            *why = "unreadable";
        return {};
    }
    return DecodePhoto(bytes, fit, path, why);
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
