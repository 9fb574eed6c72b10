// Participants' photos: decoded upright at the size asked, whatever the file's format or name.
#include "gfx/PhotoDecoder.h"

#include "gfx/JpegDecoder.h"
#include "gfx/PngDecoder.h"
#include "tests/support/Fixtures.h"
#include "tools/ImageFiles.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// Files no camera makes are refused before they are read: an 8 GB file would otherwise end the
// draw for want of memory, and a 1 GB one cost seconds and a gigabyte. Each is sparse on disk.
TEST(LoadPhoto, FilesLargerThanAnyCameraMakesAreRefusedUnread)
{
    CTempDir dir;
    const std::vector<uint8_t> jpeg = SolidJpeg(40, 30, RGB(0, 150, 0));
    const struct {
        const char* name;
        uint64_t size;
        bool jpegHead;
    } cases[] = {
        { "giant.jpg", uint64_t(8) << 30, false }, { "video.jpg", uint64_t(1) << 30, true },
        { "just over.jpg", MaxPhotoFileBytes + 1, true },
        { "巨大.jpg", uint64_t(8) << 30, false }, // a name that is not ASCII is measured too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = dir.Path() + c.name;
        dir.Write(c.name, c.jpegHead ? jpeg : std::vector<uint8_t> {});
        ResizeFile(path, c.size);
        CString why;
        EXPECT_TRUE(LoadPhoto(path, ThumbnailFit, DecodePath::Fast, &why).IsNull());
        EXPECT_NE(why.find("too large a file"), CString::npos) << why;
    }
    // At the bound itself a photo still loads, its tail a camera's padding.
    dir.Write("padded.jpg", jpeg);
    ResizeFile(dir.Path() + "padded.jpg", uint64_t(1) << 20);
    EXPECT_FALSE(LoadPhoto(dir.Path() + "padded.jpg", ThumbnailFit).IsNull());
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

namespace {

// A JPEG whose frame header declares another size than its data holds.
std::vector<uint8_t> WithDeclaredSize(std::vector<uint8_t> jpeg, int width, int height)
{
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    return jpeg;
}

// A PNG whose header declares another size (its checksum no longer matches: the size is read first).
std::vector<uint8_t> PngDeclaring(std::vector<uint8_t> png, uint32_t width, uint32_t height)
{
    for (int i = 0; i < 4; ++i) {
        png[16 + static_cast<size_t>(i)] = static_cast<uint8_t>(width >> (24 - 8 * i));
        png[20 + static_cast<size_t>(i)] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    return png;
}

// A progressive JPEG with a comment that claims `scans` scans more.
std::vector<uint8_t> WithScans(std::vector<uint8_t> jpeg, int scans)
{
    std::vector<uint8_t> comment = { 0xFF, 0xFE, 0, 0 };
    for (int i = 0; i < scans; ++i)
        comment.insert(comment.end(), { 0xFF, 0xDA });
    comment[2] = static_cast<uint8_t>((comment.size() - 2) >> 8);
    comment[3] = static_cast<uint8_t>(comment.size() - 2);
    jpeg.insert(jpeg.begin() + 2, comment.begin(), comment.end());
    return jpeg;
}

} // namespace

TEST(DecodePhoto, EveryKindOfFileAnOperatorBrings)
{
    const COLORREF red = RGB(255, 0, 0);
    const CImage redPicture = SolidImage(64, 48, red);
    const std::vector<uint8_t> jpeg = EncodeJpeg(redPicture, 95);
    const std::vector<uint8_t> progressive = EncodeJpeg(redPicture, 95, 1, true);
    const uint8_t adobeRed[4] = { 255, 0, 0, 255 }; // inverted: no cyan, full magenta and yellow, no black
    const uint8_t plainRed[4] = { 0, 255, 255, 0 };
    std::vector<uint8_t> random(4096);
    for (size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<uint8_t>(i * 7919 >> 3);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* why; // null: it decodes, and shows red
    } cases[] = {
        // Damaged files first: each good one after them must still decode on the same thread.
        { "a JPEG cut in its header", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 200),
            "damaged JPEG header" },
        { "a JPEG cut in its data", std::vector<uint8_t>(jpeg.begin(), jpeg.end() - 40),
            "truncated or damaged" },
        { "a bomb's header, baseline: 65500 x 65500", WithDeclaredSize(jpeg, 65500, 65500), "too large" },
        { "a bomb's header, progressive", WithDeclaredSize(progressive, 65500, 65500), "too large" },
        { "a progressive file of 144 megapixels", WithDeclaredSize(progressive, 12000, 12000), "too large" },
        { "a progressive file of endless scans", WithScans(progressive, 600), "too many scans" },
        { "a baseline JPEG", jpeg, nullptr },
        { "a progressive JPEG", progressive, nullptr },
        { "CMYK from a print shop (Adobe)", EncodeCmykJpeg(64, 48, adobeRed, false, true), nullptr },
        { "YCCK (Adobe)", EncodeCmykJpeg(64, 48, adobeRed, true, true), nullptr },
        { "CMYK without Adobe's segment", EncodeCmykJpeg(64, 48, plainRed, false, false), nullptr },
        { "a 16-bit RGB PNG", EncodePng(redPicture, 16), nullptr },
        { "a 16-bit RGBA PNG", EncodePng(SolidAlphaImage(64, 48, red, 255), 16), nullptr },
        { "random bytes", random, "not a JPEG or PNG" },
        { "an empty file", {}, "not a JPEG or PNG" },
        { "a PNG named .jpg: known by its content", EncodePng(redPicture, 8), nullptr },
        { "a PNG declaring 4294967250 x 3357237773",
            PngDeclaring(EncodePng(redPicture, 8), 0xFFFFFFD2, 0xC81B620D), "too large" },
    };
    // The photo fuzzer starts from these files.
    const char* seeds = std::getenv("VANTOR_PHOTO_SEEDS");
    int seed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (seeds)
            WriteFileBytes(CString(seeds) + "/seed" + std::to_string(seed++), c.bytes);
        CTempDir dir;
        dir.Write("p.jpg", c.bytes);
        CString why;
        const CImage photo = LoadPhoto(dir.Path() + "p.jpg", ThumbnailFit, DecodePath::Fast, &why);
        if (c.why) {
            EXPECT_TRUE(photo.IsNull());
            EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
            continue;
        }
        ASSERT_FALSE(photo.IsNull()) << why;
        const COLORREF shown = photo.GetPixel(190, 140);
        EXPECT_NEAR(GetRValue(shown), 255, 6);
        EXPECT_NEAR(GetGValue(shown), 0, 6);
        EXPECT_NEAR(GetBValue(shown), 0, 6);
    }
}

TEST(JpegRefusal, CamerasLargestPhotosStillLoad)
{
    const std::vector<uint8_t> jpeg = EncodeJpeg(SolidImage(16, 16, 0), 90);
    const struct {
        int width, height;
        bool refused;
    } cases[] = { { 12000, 9000, false }, { 16320, 12240, false }, { 20000, 15000, false },
        { 20000, 15001, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const JpegInfo info = ReadJpegInfo(WithDeclaredSize(jpeg, c.width, c.height));
        ASSERT_TRUE(info.valid);
        EXPECT_EQ(JpegRefusal(info) != nullptr, c.refused);
    }
}

TEST(DecodePng, SixteenBitChannelsComeDownWithoutGamma)
{
    // Channels of v x 257 draw exactly as the 8-bit file's v, alpha included.
    CImage picture = SolidAlphaImage(4, 2, RGB(200, 100, 30), 128);
    picture.GetPixelAddress(1, 0)[3] = 255;
    picture.GetPixelAddress(2, 1)[0] = 1;
    picture.MarkDirty();
    const CImage deep = DecodePng(EncodePng(picture, 16)), shallow = DecodePng(EncodePng(picture, 8));
    ASSERT_FALSE(deep.IsNull());
    ASSERT_TRUE(deep.HasAlpha());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(std::memcmp(deep.GetPixelAddress(x, y), shallow.GetPixelAddress(x, y), 4), 0)
                << x << "," << y;
    EXPECT_EQ(deep.GetPixelAddress(0, 0)[2], 200);
    EXPECT_EQ(deep.GetPixelAddress(0, 0)[3], 128);
}
