// Thumbnails held as JPEG in memory and decoded for drawing, and the caches of what is drawn.
#include "gfx/Thumbnail.h"

#include "render/Pictures.h"
#include "render/Scene.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

struct Difference {
    double mean;
    int worst;
};

Difference Compare(const CImage& a, const CImage& b)
{
    long long sum = 0;
    int worst = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) {
            const uint8_t* p = a.GetPixelAddress(x, y);
            const uint8_t* q = b.GetPixelAddress(x, y);
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(p[c] - q[c]);
                sum += d;
                worst = std::max(worst, d);
            }
        }
    return { double(sum) / (3.0 * a.GetWidth() * a.GetHeight()), worst };
}

} // namespace

TEST(Thumbnail, CompressedThumbnailsLookLikeThePicture)
{
    for (const CSize size : { CSize { 380, 285 }, CSize { 213, 285 }, CSize { 860, 645 } }) {
        const CImage picture = PhotoLikeImage(size.cx, size.cy, 7);
        const CThumbnail thumb = CThumbnail::Compress(picture);
        ASSERT_FALSE(thumb.IsNull());
        EXPECT_EQ(thumb.GetWidth(), size.cx);
        EXPECT_EQ(thumb.GetHeight(), size.cy);
        // A fifth of the pixels' bytes at most, even with grain in every pixel.
        EXPECT_LT(thumb.ByteSize(), size_t(size.cx) * size.cy * 4 / 5) << size.cx;
        const CImage decoded = thumb.Decode();
        ASSERT_EQ(decoded.GetWidth(), size.cx);
        const Difference d = Compare(decoded, picture);
        EXPECT_LT(d.mean, 2.0) << size.cx;
        EXPECT_LE(d.worst, 48) << size.cx; // only at the sharp edges of the shapes

        // Shrunk for a board slot from a scaled decode, as the picture itself would be shrunk.
        const CImage direct = ScaleImage(picture, size.cx / 5, size.cy / 5);
        const CImage slot = ScaleImage(thumb.Decode({ size.cx / 5, size.cy / 5 }), size.cx / 5, size.cy / 5);
        EXPECT_LT(Compare(slot, direct).mean, 3.0) << size.cx;
    }
}

TEST(Thumbnail, BadBytesGiveNothing)
{
    const CThumbnail thumb = CThumbnail::Compress(PhotoLikeImage(64, 48));
    std::vector<uint8_t> bytes = thumb.Jpeg();
    EXPECT_FALSE(CThumbnail::FromJpeg(bytes, 64, 48).IsNull());
    EXPECT_TRUE(CThumbnail::FromJpeg(bytes, 48, 64).IsNull()); // not the size it claims
    EXPECT_TRUE(CThumbnail::FromJpeg({ 1, 2, 3 }, 64, 48).IsNull());
    bytes.resize(bytes.size() / 2); // a cache file cut short: the header reads, the rest does not
    const CThumbnail cut = CThumbnail::FromJpeg(bytes, 64, 48);
    if (!cut.IsNull())
        cut.Decode(); // whatever TurboJPEG makes of it, nothing breaks
    EXPECT_FALSE(CThumbnail::FromJpeg(thumb.Jpeg(), 64, 48).Decode().IsNull()); // and the next one decodes
    EXPECT_TRUE(CThumbnail::Compress(CImage()).IsNull());
}
