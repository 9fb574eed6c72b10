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
        const CImage* skins[] = { &dlg.m_imgButtons, &dlg.m_imgBack, &dlg.m_imgFrame, &dlg.m_imgTextBk,
            &dlg.m_imgUnknown, &dlg.m_imgPad };
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(skins[i]->IsNull(), i >= c.loaded) << "skin " << i;
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].first, "无法加载皮肤资源");
        EXPECT_EQ(host.boxes[0].second, "错误");
        EXPECT_EQ(host.endResult, IDCANCEL);
        EXPECT_TRUE(host.timers.empty());
        EXPECT_EQ(dlg.prizeCount, 0); // the settings were never read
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
    EXPECT_TRUE(dlg.m_imgTextBk.IsNull());
}

TEST(LoadSkins, BlendedSkinsWithoutTransparencyLoadOpaqueAtThirtyTwoBits)
{
    CTestEvent event;
    event.Dir().Write("skins/pad.png", PngBytes(SolidImage(4, 4, RGB(1, 2, 3))));
    CFakeHost host;
    CVantorDlg dlg(host);
    dlg.OnInitDialog();
    ASSERT_TRUE(host.boxes.empty());
    EXPECT_EQ(dlg.m_imgPad.GetBPP(), 32);
    EXPECT_EQ(dlg.m_imgPad.GetPixelAddress(2, 2)[3], 255);
    EXPECT_EQ(dlg.m_imgBack.GetBPP(), 24);
    EXPECT_EQ(dlg.m_imgUnknown.GetBPP(), 24);
}
