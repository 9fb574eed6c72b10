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

CImage LoadJpegPhoto(const std::vector<uint8_t>& bytes, const PhotoFit& fit, DecodePath path)
{
    JpegInfo info = ReadJpegInfo(bytes);
    if (!info.valid)
        return {};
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
    if (stored.IsNull())
        return {};
    CImage upright = info.orientation > 1 ? OrientImage(stored, info.orientation) : std::move(stored);
    return ScaleImage(upright, target.cx, target.cy);
}

} // namespace

CImage LoadPhoto(const CString& file, const PhotoFit& fit, DecodePath path)
{
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(file, bytes))
        return {};
    if (IsJpeg(bytes))
        return LoadJpegPhoto(bytes, fit, path);
    if (IsPng(bytes))
        return Fitted(DecodePng(bytes), fit);
    return {};
}
