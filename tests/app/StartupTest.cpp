// Start-up against a fake desktop: geometry, timers, the first background, and the handlers the
// shell binds.
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

TEST(Startup, GeometryFollowsTheScreenAndTheButtonSheet)
{
    const struct {
        int sx, sy;
        CSize buttons;
        int font, stripWidth;
        CRect strip, button;
    } cases[] = {
        { 1920, 1080, { 600, 200 }, 96, 380, { 290, 100, 670, 980 }, { 1180, 310, 1380, 410 } },
        { 1366, 768, { 450, 160 }, 68, 241, { 221, 100, 462, 668 }, { 835, 216, 985, 296 } },
        // Over 1080 lines the button is larger in proportion: a 200 x 100 cell shown 400 x 200.
        { 3840, 2160, { 600, 200 }, 192, 860, { 530, 100, 1390, 2060 }, { 2360, 620, 2760, 820 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sx);
        SkinSet skins;
        skins.buttons = c.buttons;
        CTestEvent event(skins);
        CFakeHost host(c.sx, c.sy);
        host.client = { 0, 0, 480, 325 }; // the window before start-up places it
        CVantorDlg dlg(host);
        EXPECT_TRUE(dlg.OnInitDialog());
        EXPECT_EQ(host.client, (CRect { 0, 0, c.sx, c.sy }));
        EXPECT_EQ(dlg.m_font.CellHeight(), c.font);
        EXPECT_EQ(dlg.stripWidth, c.stripWidth);
        EXPECT_EQ(dlg.stripRect, c.strip);
        EXPECT_EQ(dlg.buttonRect, c.button);
        EXPECT_EQ(dlg.photoPattern, event.Dir().Path() + "imgs/*.jpg");
        EXPECT_EQ(dlg.m_memDC.Width(), c.sx);
        EXPECT_EQ(dlg.m_memDC.Height(), c.sy);
        EXPECT_EQ(dlg.animRect, (CRect { 0, 0, 0, 1 }));
        EXPECT_EQ(dlg.selectedPhoto, -1);
        EXPECT_EQ(dlg.stage.load(), StageScan);
        EXPECT_EQ(host.timers, (std::map<int, int> { { TimerStartup, 0 }, { TimerFrame, 33 } }));
        EXPECT_EQ(host.icons, 1);
    }
}

TEST(Startup, TheBackgroundFillsTheBackBufferBeforeTheFirstTick)
{
    SkinSet skins;
    skins.backColour = RGB(30, 140, 60);
    CTestEvent event(skins);
    CFakeHost host(320, 200);
    CVantorDlg dlg(host);
    dlg.OnInitDialog();
    for (const CPoint p : { CPoint { 0, 0 }, CPoint { 319, 199 }, CPoint { 160, 100 } }) {
        const COLORREF c = dlg.m_memDC.GetPixel(p.x, p.y);
        EXPECT_NEAR(GetRValue(c), 30, 3);
        EXPECT_NEAR(GetGValue(c), 140, 3);
        EXPECT_NEAR(GetBValue(c), 60, 3);
    }
    dlg.OnPaint();
    EXPECT_EQ(host.presents, 1);
}

TEST(Startup, EnterDoesNothingEscEndsTheDialogAndTheMenuOpensTheAboutBox)
{
    CTestEvent event;
    CFakeHost host;
    CVantorDlg dlg(host);
    dlg.OnInitDialog();
    dlg.OnOK();
    EXPECT_EQ(host.endResult, 0);
    dlg.OnSysCommand(0xF010); // move: the desktop's own
    EXPECT_EQ(host.aboutBoxes, 0);
    dlg.OnSysCommand(IDM_ABOUTBOX);
    EXPECT_EQ(host.aboutBoxes, 1);
    dlg.OnCancel();
    EXPECT_EQ(host.endResult, IDCANCEL);
}
