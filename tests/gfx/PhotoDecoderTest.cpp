// Participants' photos: decoded upright at the size asked, whatever the file's format or name.
#include "gfx/PhotoDecoder.h"

#include "tests/support/Fixtures.h"
#include "tools/ImageFiles.h"

#include <gtest/gtest.h>

namespace {

CSize ThumbnailFit(int w, int h) { return { 380, static_cast<int>(380LL * h / w) }; }

} // namespace

TEST(LoadPhoto, ThumbnailSizesKeepTheAspectTruncated)
{
    CTempDir dir;
    const struct {
        int w, h, thumbH;
    } cases[] = { { 4000, 3000, 285 }, { 3000, 4000, 506 }, { 380, 1, 1 }, { 1000, 1, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        dir.Write("p.jpg", SolidJpeg(c.w, c.h, RGB(0, 128, 255)));
        const CImage thumb = LoadPhoto(dir.Path() + "p.jpg", ThumbnailFit);
        ASSERT_FALSE(thumb.IsNull());
        EXPECT_EQ(thumb.GetBPP(), 24);
        EXPECT_EQ(thumb.GetWidth(), 380);
        EXPECT_EQ(thumb.GetHeight(), c.thumbH);
    }
}

TEST(LoadPhoto, HonoursTheExifOrientationOfPhonePhotos)
{
    // Stored 40 x 20: left half red, right half blue. Orientation 6 shows it turned a quarter clockwise,
    // so upright it is 20 x 40 with red on top.
    CImage stored = SolidImage(40, 20, RGB(255, 0, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x) {
            uint8_t* p = stored.GetPixelAddress(x, y);
            p[0] = 255;
            p[2] = 0;
        }
    stored.MarkDirty();
    CTempDir dir;
    dir.Write("p.jpg", EncodeJpeg(stored, 100, 6));
    const CImage upright = LoadPhoto(dir.Path() + "p.jpg", [](int w, int h) { return CSize { w, h }; });
    ASSERT_EQ(upright.GetWidth(), 20);
    ASSERT_EQ(upright.GetHeight(), 40);
    EXPECT_GT(GetRValue(upright.GetPixel(10, 5)), 200);
    EXPECT_GT(GetBValue(upright.GetPixel(10, 35)), 200);
}

TEST(LoadPhoto, DecodesByContentSoAPngNamedJpgLoads)
{
    CTempDir dir;
    dir.Write("p.jpg", PngBytes(SolidImage(76, 57, RGB(10, 200, 30))));
    const CImage thumb = LoadPhoto(dir.Path() + "p.jpg", ThumbnailFit);
    ASSERT_FALSE(thumb.IsNull());
    EXPECT_EQ(thumb.GetHeight(), 285);
    EXPECT_EQ(thumb.GetPixel(100, 100), RGB(10, 200, 30));
}

TEST(LoadPhoto, FastPathMatchesThePlainPath)
{
    // A gradient, so that scaling differences would show.
    CImage photo;
    photo.Create(1600, 1200, 24);
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1600; ++x) {
            uint8_t* p = photo.GetPixelAddress(x, y);
            p[0] = static_cast<uint8_t>(x * 255 / 1599);
            p[1] = static_cast<uint8_t>(y * 255 / 1199);
            p[2] = 128;
        }
    photo.MarkDirty();
    CTempDir dir;
    dir.Write("p.jpg", EncodeJpeg(photo, 95, 1));
    const CImage fast = LoadPhoto(dir.Path() + "p.jpg", ThumbnailFit, DecodePath::Fast);
    const CImage plain = LoadPhoto(dir.Path() + "p.jpg", ThumbnailFit, DecodePath::Plain);
    ASSERT_EQ(fast.GetHeight(), plain.GetHeight());
    for (int y = 10; y < 285; y += 50)
        for (int x = 10; x < 380; x += 50) {
            const COLORREF a = fast.GetPixel(x, y), b = plain.GetPixel(x, y);
            EXPECT_NEAR(GetRValue(a), GetRValue(b), 4);
            EXPECT_NEAR(GetGValue(a), GetGValue(b), 4);
            EXPECT_NEAR(GetBValue(a), GetBValue(b), 4);
        }
}
