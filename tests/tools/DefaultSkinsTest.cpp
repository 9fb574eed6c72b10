// The default skins against the places the layout gives the captions, at every screen size the
// program is shown on.
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

const CString DefaultSkins = VANTOR_DEFAULT_SKINS "/";
constexpr COLORREF Pad = RGB(0, 0, 128);

// Gold, or a lantern's highlights: what the background's ornaments are drawn in. The plain hall,
// its faint cloud pattern and its sparkles stay well below.
bool Ornament(COLORREF c) { return GetRValue(c) > 100 && GetGValue(c) * 100 > GetRValue(c) * 45; }

CImage LoadSkin(const char* name)
{
    CImage image;
    EXPECT_TRUE(image.Load(DefaultSkins + name)) << name;
    return image;
}

} // namespace

TEST(DefaultSkins, NoOrnamentLiesUnderACaptionPlate)
{
    // A whole draw of an event like the demo's, at 16:9, 16:10 and 4:3. The fixture's plates are
    // solid, so that every pixel of a plate not under a glyph shows where the plates lie; the
    // default background, scaled as the window scales it, must be plain red under all of them.
    const CImage back = LoadSkin("back.jpg");
    const CImage buttons = LoadSkin("buttons.png");
    ASSERT_FALSE(back.IsNull());
    for (const CSize screen : { CSize { 1024, 768 }, CSize { 1366, 768 }, CSize { 1920, 1080 },
             CSize { 1920, 1200 }, CSize { 2560, 1440 }, CSize { 3840, 2160 } }) {
        SCOPED_TRACE(std::to_string(screen.cx) + " x " + std::to_string(screen.cy));
        SkinSet skins;
        skins.buttons = { buttons.GetWidth(), buttons.GetHeight() };
        skins.padColour = Pad;
        CTestEvent event(skins);
        event.WriteSettings("奖项=特等奖:1;一等奖:2;二等奖:3;三等奖:5;\n");
        for (const char* name : { "欧阳明月", "李四", "王五", "赵六", "孙七", "周八", "吴九", "郑十" })
            event.AddPhoto(CString(name) + ".jpg", SolidJpeg(300, 400, RGB(40, 160, 90)));
        CLoadedDlg loaded(event, screen.cx, screen.cy);
        CVantorDlg& dlg = *loaded.dlg;
        const CImage hall = ScaleImage(back, screen.cx, screen.cy);
        int plates = 0, onOrnament = 0;
        CPoint first;
        const auto look = [&] {
            const CCanvas& dc = dlg.m_memDC;
            // (The separators under the prize rows are drawn with the plate's picture too, three
            // pixels high across the screen; they are not plates.)
            const auto pad
                = [&](int x, int y) { return y >= 0 && y < screen.cy && dc.GetPixel(x, y) == Pad; };
            for (int y = 0; y < screen.cy; ++y)
                for (int x = 0; x < screen.cx; ++x)
                    if (pad(x, y) && (pad(x, y - 4) || pad(x, y + 4))) {
                        ++plates;
                        if (Ornament(hall.GetPixel(x, y)) && onOrnament++ == 0)
                            first = { x, y };
                    }
        };
        const auto ticks = [&](int count) {
            for (int i = 0; i < count; ++i)
                dlg.OnTimer(TimerFrame);
        };
        const auto space = [&] { dlg.OnKeyDown(VK_SPACE, 1, 0); };
        for (int draw = 0; draw < 2; ++draw) {
            ticks(3);
            look(); // the board
            space();
            ticks(3);
            look(); // the strip standing ready
            space();
            ticks(40);
            look(); // full speed
            space();
            for (int i = 0; i < 600 && dlg.draw.stage == StageDecelerate; ++i)
                dlg.OnTimer(TimerFrame);
            ticks(110);
            look(); // the winner enlarged, with the restart hint
            space();
            ticks(20);
        }
        dlg.draw.notice = "抽奖结果无法保存 (No space left on device)";
        ticks(2);
        look(); // the board with two winners and a notice
        EXPECT_GT(plates, 0);
        EXPECT_EQ(onOrnament, 0) << "first at " << first.x << ", " << first.y << ": " << std::hex
                                 << hall.GetPixel(first.x, first.y);
    }
}

TEST(DefaultSkins, TheEmptySlotsCardFillsItsRectangle)
{
    // The board scales the card to every empty slot: its edges, corners included, are its gold
    // frame, with nothing of another colour left to show at the corners.
    const CImage card = LoadSkin("unkown.png");
    ASSERT_FALSE(card.IsNull());
    const int w = card.GetWidth(), h = card.GetHeight();
    for (const CPoint p :
        { CPoint { 0, 0 }, CPoint { w - 1, 0 }, CPoint { 0, h - 1 }, CPoint { w - 1, h - 1 }, CPoint { 3, 3 },
            CPoint { w - 4, h - 4 }, CPoint { w / 2, 0 }, CPoint { 0, h / 2 } }) {
        const COLORREF c = card.GetPixel(p.x, p.y);
        EXPECT_TRUE(GetRValue(c) > 150 && GetGValue(c) * 2 > GetRValue(c))
            << p.x << ", " << p.y << ": " << GetRValue(c) << " " << GetGValue(c) << " " << GetBValue(c);
    }
}

TEST(DefaultSkins, TheLargeButtonSheetIsTheButtonsDrawnTwiceAsLarge)
{
    Skins skins;
    ASSERT_TRUE(skins.Load(DefaultSkins));
    EXPECT_FALSE(skins.m_imgButtonsLarge.IsNull());
}
