// The skins: their load order, the first failure ending start-up, and their preparation.
#include "tests/support/Fixtures.h"

#include <cstdio>
#include <gtest/gtest.h>

TEST(LoadSkins, FirstFailureEndsTheSequenceAndTheStartUp)
{
    const struct {
        const char* missing;
        int loaded; // skins loaded before the failure, in their order
    } cases[] = {
        { "buttons.png", 0 },
        { "back.jpg", 1 },
        { "frame.png", 2 },
        { "textbk.png", 3 },
        { "unkown.png", 4 },
        { "pad.png", 5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        CTestEvent event;
        event.WriteSettings("奖项=A:1;");
        std::remove((event.Dir().Path() + "skins/" + c.missing).c_str());
        CFakeHost host;
        CVantorDlg dlg(host);
        EXPECT_TRUE(dlg.OnInitDialog());
        const CImage* skins[] = { &dlg.m_skins.m_imgButtons, &dlg.m_skins.m_imgBack, &dlg.m_skins.m_imgFrame,
            &dlg.m_skins.m_imgTextBk, &dlg.m_skins.m_imgUnknown, &dlg.m_skins.m_imgPad };
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(skins[i]->IsNull(), i >= c.loaded) << "skin " << i;
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].first, "无法加载皮肤资源");
        EXPECT_EQ(host.boxes[0].second, "错误");
        EXPECT_EQ(host.endResult, IDCANCEL);
        EXPECT_TRUE(host.timers.empty());
        EXPECT_EQ(dlg.draw.prizeCount, 0); // the settings were never read
    }
}

TEST(LoadSkins, AFileThatIsNoImageFailsLikeAMissingOne)
{
    CTestEvent event;
    event.Dir().Write("skins/frame.png", std::string("not a picture"));
    CFakeHost host;
    CVantorDlg dlg(host);
    dlg.OnInitDialog();
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_TRUE(dlg.m_skins.m_imgTextBk.IsNull());
}

TEST(LoadSkins, BlendedSkinsWithoutTransparencyLoadOpaqueAtThirtyTwoBits)
{
    CTestEvent event;
    event.Dir().Write("skins/pad.png", PngBytes(SolidImage(4, 4, RGB(1, 2, 3))));
    CFakeHost host;
    CVantorDlg dlg(host);
    dlg.OnInitDialog();
    ASSERT_TRUE(host.boxes.empty());
    EXPECT_EQ(dlg.m_skins.m_imgPad.GetBPP(), 32);
    EXPECT_EQ(dlg.m_skins.m_imgPad.GetPixelAddress(2, 2)[3], 255);
    EXPECT_EQ(dlg.m_skins.m_imgBack.GetBPP(), 24);
    EXPECT_EQ(dlg.m_skins.m_imgUnknown.GetBPP(), 24);
}

TEST(LoadSkins, TheLargeButtonSheetIsUsedOnlyWhenItIsTheSamePictureTwiceAsLarge)
{
    // A sheet of two colours side by side, and the same at twice the size; an organiser's own
    // buttons.png of the same size but other colours keeps the default buttons@2x.png out.
    const auto sheet = [](int scale, COLORREF left, COLORREF right) {
        CImage image = SolidAlphaImage(60 * scale, 20 * scale, left, 255);
        const CImage half = SolidAlphaImage(30 * scale, 20 * scale, right, 200);
        for (int y = 0; y < 20 * scale; ++y)
            std::copy_n(half.GetPixelAddress(0, y), 30 * scale * 4, image.GetPixelAddress(30 * scale, y));
        image.MarkDirty();
        return image;
    };
    const struct {
        const char* name;
        CImage small, large;
        bool used;
    } cases[] = {
        { "the same picture", sheet(1, RGB(200, 0, 0), RGB(0, 0, 200)),
            sheet(2, RGB(200, 0, 0), RGB(0, 0, 200)), true },
        { "another picture", sheet(1, RGB(0, 200, 0), RGB(200, 200, 0)),
            sheet(2, RGB(200, 0, 0), RGB(0, 0, 200)), false },
        { "not twice the size", sheet(1, RGB(200, 0, 0), RGB(0, 0, 200)),
            SolidAlphaImage(100, 40, RGB(200, 0, 0), 255), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTestEvent event;
        event.Dir().Write("skins/buttons.png", PngBytes(c.small));
        event.Dir().Write("skins/buttons@2x.png", PngBytes(c.large));
        Skins skins;
        ASSERT_TRUE(skins.Load(event.Dir().Path() + "skins/"));
        EXPECT_EQ(!skins.m_imgButtonsLarge.IsNull(), c.used);
    }
    CTestEvent event;
    Skins skins;
    ASSERT_TRUE(skins.Load(event.Dir().Path() + "skins/"));
    EXPECT_TRUE(skins.m_imgButtonsLarge.IsNull()); // none there
}
