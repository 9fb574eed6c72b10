// The caches of what is drawn (decoded thumbnails and captions, each within its budget), and name cards.
#include "render/Pictures.h"

#include "render/NameCard.h"
#include "render/Scene.h"
#include "tests/support/PaintFixtures.h"

#include <gtest/gtest.h>

TEST(PictureCache, KeepsWithinItsBudgetAndNeverServesAnotherThumbnail)
{
    CPictureCache cache;
    const CSize screen { 640, 480 };
    cache.SetScreen(screen);
    std::vector<CThumbnail> thumbs;
    for (int i = 0; i < 40; ++i)
        thumbs.push_back(CThumbnail::Compress(SolidImage(300, 200, RGB(i * 6, 0, 0))));
    for (const CThumbnail& thumb : thumbs) {
        const CImage* picture = cache.Get(thumb);
        ASSERT_NE(picture, nullptr);
        EXPECT_NEAR(GetRValue(picture->GetPixel(5, 5)),
            GetRValue(thumbs[&thumb - thumbs.data()].Decode().GetPixel(5, 5)), 0);
        EXPECT_LE(cache.Bytes(), CPictureCache::BudgetFor(screen));
    }
    // The most recent stays; asked again it is the same picture.
    const CImage* last = cache.Get(thumbs.back());
    EXPECT_EQ(cache.Get(thumbs.back()), last);
    // A slot's shrunk copy is its own picture, at the slot's size.
    const CImage* slot = cache.Get(thumbs.back(), { 30, 20 });
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetWidth(), 30);
    // A new thumbnail in the old one's place (a second run's tables) is decoded anew.
    const int red = GetRValue(cache.Get(thumbs[0])->GetPixel(1, 1));
    thumbs[0] = CThumbnail::Compress(SolidImage(300, 200, RGB(0, 0, 250)));
    EXPECT_NE(GetRValue(cache.Get(thumbs[0])->GetPixel(1, 1)), red == 0 ? 1 : red);
    EXPECT_GT(GetBValue(cache.Get(thumbs[0])->GetPixel(1, 1)), 240);
}

TEST(CaptionCache, StaysWithinItsBudgetOverManyDraws)
{
    // A reveal's caption grows every tick, with every winner's name: over an evening of draws the
    // glyph masks stay within their budget.
    const CSize screen { 640, 480 };
    CPaintFixture paint(screen);
    paint.Loaded({});
    CCanvas dc(640, 480);
    paint.painter->PaintFrame(dc, *paint.draw, paint.draw->stage, screen); // the budget follows the screen
    size_t largest = 0;
    for (int draw = 0; draw < 60; ++draw)
        for (int height = 20; height < 200; height += 9) {
            paint.painter->DrawCaption(
                dc, 320, 240, "恭喜 参与者" + std::to_string(draw) + " 中奖", 0, 600, height);
            largest = std::max(largest, paint.painter->CachedBytes());
        }
    // Glyph masks within two bytes a screen pixel, kept captions within sixteen; unbounded, these
    // captions would hold over a hundred megabytes.
    EXPECT_GT(largest, 0u);
    EXPECT_LE(largest, 18u * 640 * 480 + 64 * 1024);
}

TEST(NameCard, IsDrawnOnTheEmptySlotsPictureOrOnAPlainPanelWithoutOne)
{
    // A skin's empty slot in blue: the card keeps its edge and lays a panel of its colour over it.
    const CNameCards skinned { SolidImage(200, 150, RGB(0, 0, 200)) };
    const CImage onSkin = skinned.Make("王芳", { 160, 120 });
    ASSERT_FALSE(onSkin.IsNull());
    EXPECT_EQ(onSkin.GetPixel(2, 2), RGB(0, 0, 200));
    // Without one (a picture that failed to load), a plain card, never a crash.
    const CNameCards plain { CImage() };
    const CImage card = plain.Make("王芳", { 160, 120 });
    ASSERT_FALSE(card.IsNull());
    EXPECT_EQ(card.GetWidth(), 160);
    EXPECT_NE(card.GetPixel(20, 60), RGB(0, 0, 0));
}
