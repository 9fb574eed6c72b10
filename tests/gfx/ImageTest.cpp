// Images: blending, area scaling, and PNG and JPEG decoding into the depths the program expects.
#include "assets/Skins.h"
#include "gfx/JpegDecoder.h"
#include "gfx/PngDecoder.h"
#include "tests/support/Fixtures.h"

#include <cstring>
#include <gtest/gtest.h>
#include <png.h>

TEST(SkinBlending, PremultipliesWithTruncationThenBlends)
{
    CImage skin;
    skin.Create(1, 1, 32, CImage::createAlphaChannel);
    // The bytes run blue, green, red, alpha. Blue and red are zero, so after the blend they show
    // the white's share alone, 255 * 127 / 255 = 127.
    const uint8_t bgra[4] = { 0, 201, 0, 128 };
    std::memcpy(skin.GetPixelAddress(0, 0), bgra, 4);
    PremultiplyAlpha(skin);
    CCanvas dc(1, 1);
    dc.FillSolidRect(0, 0, 1, 1, RGB(255, 255, 255));
    skin.Draw(dc, 0, 0); // 1:1, so no filter touches the pixel
    // 201 * 128 / 255 = 100.9 truncates to 100; the white behind adds 127.
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(127, 227, 127));
}

TEST(ImageIsClear, OnlyWhenNoPixelOfTheRectangleShows)
{
    // The strip frame's centre is left out when it holds nothing: a single faint pixel must count.
    CImage frame;
    frame.Create(10, 10, 32, CImage::createAlphaChannel);
    EXPECT_TRUE(frame.IsClear({ 2, 2, 8, 8 }));
    // Alpha 1 with the colour left black. The rectangle's right and bottom edges are exclusive, so
    // { 2, 2, 8, 8 } reaches this pixel and { 2, 2, 7, 7 } stops at 6, one short of it.
    frame.GetPixelAddress(7, 7)[3] = 1;
    EXPECT_FALSE(frame.IsClear({ 2, 2, 8, 8 }));
    EXPECT_TRUE(frame.IsClear({ 2, 2, 7, 7 }));
    CImage opaque;
    // With 24 bits there is no alpha to be zero, so even black pixels count as showing.
    opaque.Create(10, 10, 24);
    EXPECT_FALSE(opaque.IsClear({ 0, 0, 10, 10 }));
}

TEST(PremultiplyAlpha, TruncatesEachChannel)
{
    // In the second case 1 * 254 / 255 = 0.996 comes out as 0, where rounding would give 1. Full
    // alpha leaves the colour as it is, and zero alpha clears it.
    const struct {
        uint8_t in[4], out[4];
    } cases[] = {
        { { 200, 100, 50, 128 }, { 100, 50, 25, 128 } },
        { { 255, 128, 1, 254 }, { 254, 127, 0, 254 } },
        { { 9, 8, 7, 255 }, { 9, 8, 7, 255 } },
        { { 9, 8, 7, 0 }, { 0, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        // The cast prints the alpha as a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(int(c.in[3]));
        CImage image;
        image.Create(1, 1, 32, CImage::createAlphaChannel);
        std::memcpy(image.GetPixelAddress(0, 0), c.in, 4);
        PremultiplyAlpha(image);
        EXPECT_EQ(0, std::memcmp(image.GetPixelAddress(0, 0), c.out, 4));
    }
}

TEST(ImageDraw, AveragesAreasWhenShrinkingAndCopiesOpaqueImages)
{
    CImage checker = SolidImage(4, 4, RGB(0, 0, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if ((x + y) % 2)
                std::memset(checker.GetPixelAddress(x, y), 255, 3);
    checker.MarkDirty();
    CCanvas dc(4, 4);
    dc.FillSolidRect(0, 0, 4, 4, RGB(9, 9, 9));
    // The whole 4 x 4 source goes into one destination pixel. Eight of its 16 pixels are white, so
    // the average is 127.5; picking a single source pixel would give 0 or 255.
    checker.Draw(dc, 0, 0, 1, 1, 0, 0, 4, 4);
    const int grey = GetRValue(dc.GetPixel(0, 0));
    EXPECT_NEAR(grey, 128, 2);
    // Only the destination rectangle is touched.
    EXPECT_EQ(dc.GetPixel(1, 0), RGB(9, 9, 9));
    EXPECT_EQ(dc.GetPixel(0, 1), RGB(9, 9, 9));
}

TEST(ImageDraw, NothingForEmptyOrInvertedRectangles)
{
    CImage red = SolidImage(10, 10, RGB(255, 0, 0));
    CCanvas dc(10, 10);
    red.Draw(dc, 0, 0, 0, 5, 0, 0, 10, 10);
    red.Draw(dc, 0, 0, 5, -5, 0, 0, 10, 10);
    red.Draw(dc, 0, 0, 5, 5, 0, 0, -30, 10);
    // The last call's destination covers this pixel, so treating the negative source width as a
    // mirrored copy would turn it red.
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(0, 0, 0));
}

namespace {

std::vector<uint8_t> EncodePng(int width, int height, png_uint_32 format, const std::vector<uint8_t>& pixels,
    const std::vector<uint8_t>& colormap = {}, int colormapEntries = 0)
{
    png_image png;
    // libpng expects the structure zeroed and its version set before the first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = width;
    png.height = height;
    png.format = format;
    png.colormap_entries = colormapEntries;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed, which the second call then fills. A
    // row stride of 0 means the rows are packed without padding.
    png_image_write_to_memory(
        &png, nullptr, &size, 0, pixels.data(), 0, colormap.empty() ? nullptr : colormap.data());
    std::vector<uint8_t> out(size);
    png_image_write_to_memory(
        &png, out.data(), &size, 0, pixels.data(), 0, colormap.empty() ? nullptr : colormap.data());
    out.resize(size);
    return out;
}

} // namespace

TEST(PngDecoding, AnyTransparencyGivesStraightAlphaAtThirtyTwoBits)
{
    // Colours must come back unmultiplied: red 200 at alpha 128 stays 200, not 100. The 16-bit
    // case uses only 0 and 65535, which neither byte order nor gamma can change.
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        int bpp;
        uint8_t bgra[4];
    } cases[] = {
        { "rgb", EncodePng(1, 1, PNG_FORMAT_RGB, { 10, 20, 30 }), 24, { 30, 20, 10, 255 } },
        { "rgba", EncodePng(1, 1, PNG_FORMAT_RGBA, { 200, 100, 50, 128 }), 32, { 50, 100, 200, 128 } },
        { "grey+alpha", EncodePng(1, 1, PNG_FORMAT_GA, { 90, 60 }), 32, { 90, 90, 90, 60 } },
        { "palette+tRNS", EncodePng(1, 1, PNG_FORMAT_RGBA_COLORMAP, { 0 }, { 1, 2, 3, 7 }, 1), 32,
            { 3, 2, 1, 7 } },
        { "16-bit",
            EncodePng(1, 1, PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_LINEAR, { 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF }),
            32, { 0, 0, 255, 255 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CImage image = DecodePng(c.file);
        ASSERT_FALSE(image.IsNull());
        EXPECT_EQ(image.GetBPP(), c.bpp);
        const uint8_t* p = image.GetPixelAddress(0, 0);
        // A 24-bit pixel has three bytes, so the alpha listed for the rgb case is not compared.
        for (int i = 0; i < (c.bpp == 32 ? 4 : 3); ++i)
            EXPECT_NEAR(p[i], c.bgra[i], 1) << "byte " << i;
    }
}

TEST(Decoding, RefusesWhatDoesNotDecodeAndPixelBuffersOverOneGibibyte)
{
    std::vector<uint8_t> png = EncodePng(2, 2, PNG_FORMAT_RGB, std::vector<uint8_t>(12, 7));
    std::vector<uint8_t> huge = png;
    // IHDR width and height (bytes 16 to 23) claiming 100000 x 100000; libpng checks no CRC before it.
    const uint8_t side[4] = { 0x00, 0x01, 0x86, 0xA0 };
    // PNG stores these big-endian: 0x000186A0 is 100000. Even at three bytes a pixel that is
    // 30,000,000,000 bytes, against a limit of 1,073,741,824.
    std::memcpy(huge.data() + 16, side, 4);
    std::memcpy(huge.data() + 20, side, 4);
    std::vector<uint8_t> jpeg = SolidJpeg(64, 48, RGB(1, 2, 3));
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        { "empty", {} },
        { "random", std::vector<uint8_t>(300, 0xA5) },
        { "truncated png", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2) },
        { "huge png", huge },
        { "truncated jpeg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() * 2 / 3) },
        { "jpeg header only", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 4) },
    };
    CTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("x", c.bytes);
        CImage image;
        EXPECT_FALSE(image.Load(dir.Path() + "x"));
        EXPECT_TRUE(image.IsNull());
    }
    CImage missing;
    EXPECT_FALSE(missing.Load(dir.Path() + "missing.png"));
}

TEST(JpegScale, SmallestScaleStillCoveringTheTarget)
{
    // The result counts eighths, and both sides must still reach the target. For 400 x 300, 7/8
    // gives 350 wide, under 380, so the full 8 is needed; in the last case 3/8 gives 1500, under
    // 1720, and 4/8 gives 2000 x 1500.
    EXPECT_EQ(ChooseJpegScale(4000, 3000, 380, 285), 1); // 500 x 375
    EXPECT_EQ(ChooseJpegScale(3000, 4000, 380, 506), 2); // 750 x 1000; 1/8 gives 375 wide
    EXPECT_EQ(ChooseJpegScale(400, 300, 380, 285), 8);
    EXPECT_EQ(ChooseJpegScale(4000, 3000, 1720, 1290), 4);
}

TEST(ExifOrientation, FoundInTheApp1SegmentAndOneOtherwise)
{
    for (int orientation : { 1, 3, 6, 8 }) {
        SCOPED_TRACE(orientation);
        const std::vector<uint8_t> jpeg = SolidJpeg(8, 8, RGB(0, 0, 0), orientation);
        EXPECT_EQ(ReadExifOrientation(jpeg.data(), jpeg.size()), orientation);
    }
    // The APP1 segment claims 0x7FFF = 32767 bytes, but the array ends two bytes after that
    // length. The reader must stop at the size it was given and fall back to 1.
    const uint8_t cut[] = { 0xFF, 0xD8, 0xFF, 0xE1, 0x7F, 0xFF, 'E', 'x' };
    EXPECT_EQ(ReadExifOrientation(cut, sizeof cut), 1);
}
