// Start-up against a fake desktop: geometry, timers, the first background, and the handlers the
// shell binds.
#include "assets/Fingerprint.h"
#include "assets/ResultsRecord.h"
#include "tests/support/Fixtures.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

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
        EXPECT_EQ(dlg.draw.stripWidth, c.stripWidth);
        EXPECT_EQ(dlg.draw.stripRect, c.strip);
        EXPECT_EQ(dlg.draw.buttonRect, c.button);
        EXPECT_EQ(dlg.draw.photoPattern, event.Dir().Path() + "imgs/*.jpg");
        EXPECT_EQ(dlg.m_memDC.Width(), c.sx);
        EXPECT_EQ(dlg.m_memDC.Height(), c.sy);
        EXPECT_EQ(dlg.draw.animRect, (CRect { 0, 0, 0, 1 }));
        EXPECT_EQ(dlg.draw.selectedPhoto, -1);
        EXPECT_EQ(dlg.draw.stage.load(), StageScan);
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

// The loader's thread started and ended at every moment of its work, many times over (under wine
// too, where a wait that can lose its wake-up hung one start in five): every start reaches the
// board, and every end returns.
TEST(Startup, TheLoaderStartedAndEndedManyTimesNeverHangs)
{
    CTestEvent event;
    event.WriteSettings("奖项=A:1;\n");
    for (int k = 0; k < 40; ++k)
        event.AddPhoto("p" + std::to_string(k) + ".jpg", SolidJpeg(64, 48, RGB(0, 100 + k, 0)));
    RunOptions options;
    options.eventDir = event.Dir().Path(); // and no thumbnail cache: every start decodes
    for (int cycle = 0; cycle < 150; ++cycle) {
        SCOPED_TRACE(cycle);
        CFakeHost host(640, 480);
        auto dlg = std::make_unique<CVantorDlg>(host, options);
        dlg->OnInitDialog();
        dlg->OnTimer(TimerStartup); // the scan
        ASSERT_EQ(dlg->draw.stage.load(), StageLoad);
        dlg->OnTimer(TimerStartup); // the loader's thread
        // Ended at once, part way through the photos, or once they are all on the board.
        const int until = cycle % 3 == 0 ? 0 : cycle % 3 == 1 ? 1 + cycle % 39 : 40;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (dlg->draw.loadIndex.load() < until && dlg->draw.stage.load() != StageBoard
            && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (until == 40) {
            while (dlg->draw.stage.load() != StageBoard && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_EQ(dlg->draw.stage.load(), StageBoard) << "the loader hung";
            EXPECT_EQ(dlg->draw.thumbCount, 40);
        }
        dlg.reset(); // the end: it waits for the loader
    }
}

TEST(Startup, TheDrawIsSeededFromTheFingerprintAndTheNumberFromTheRoomOnceEveryoneIsLoaded)
{
    CTestEvent event;
    event.WriteSettings("奖项=一等奖:2;\n");
    for (const char* name : { "b.jpg", "a.jpg", "c.jpg" })
        event.AddPhoto(name, SolidJpeg(40, 30, RGB(200, 0, 0)));
    const auto firstNumber = [&](const std::string& room) {
        RunOptions options;
        options.roomNumber = room;
        CLoadedDlg loaded(event, 1920, 1080, options);
        loaded.dlg->ComposeFrame();
        EXPECT_EQ(Participants(loaded.dlg->draw), (std::vector<CString> { "a", "b", "c" }));
        return loaded.dlg->draw.drawRandom.Next();
    };
    DrawState prizes;
    prizes.AddPrize("一等奖", 2);
    const CSha256::Digest fingerprint = Fingerprint({ "a", "b", "c" }, prizes);
    EXPECT_EQ(firstNumber("123456"), CDrawRandom(DrawSeed(fingerprint, "123456")).Next());
    // Without a number, the system's entropy: no two evenings alike.
    EXPECT_NE(firstNumber(""), firstNumber(""));
}

TEST(Startup, TheNumberFromTheRoomIsTypedOnTheBoardBeforeTheFirstDraw)
{
    CTestEvent event;
    event.WriteSettings("奖项=一等奖:2;\n");
    for (const char* name : { "b.jpg", "a.jpg", "c.jpg" })
        event.AddPhoto(name, SolidJpeg(40, 30, RGB(200, 0, 0)));
    CLoadedDlg loaded(event, 640, 480);
    CVantorDlg& dlg = *loaded.dlg;
    dlg.OnTimer(TimerFrame);
    for (const unsigned key : { '1', '2', '3', '4', '5' })
        dlg.OnKeyDown(key, 1, 0);
    dlg.OnKeyDown(VK_RETURN, 1, 0); // five digits are not yet a number
    dlg.OnKeyDown(VK_SPACE, 1, 0); // nor does the draw begin beside them
    EXPECT_EQ(dlg.draw.stage.load(), StageBoard);
    EXPECT_FALSE(dlg.draw.roomNumberSet);
    for (const unsigned key : { unsigned('9'), VK_DELETE, unsigned('6'), unsigned('7') })
        dlg.OnKeyDown(key, 1, 0);
    EXPECT_EQ(dlg.draw.roomNumber, "1234567");
    EXPECT_TRUE(dlg.draw.RoomNumberShown());
    dlg.OnKeyDown(VK_RETURN, 1, 0);
    ASSERT_TRUE(dlg.draw.roomNumberSet);
    DrawState prizes;
    prizes.AddPrize("一等奖", 2);
    const CSha256::Digest seed = DrawSeed(Fingerprint({ "a", "b", "c" }, prizes), "1234567");
    EXPECT_EQ(CDrawRandom(dlg.draw.drawRandom).Next(), CDrawRandom(seed).Next());
    dlg.OnKeyDown('8', 1, 0); // taken: it stays as it is
    EXPECT_EQ(dlg.draw.roomNumber, "1234567");
    DrawToTheStop(dlg);
    EXPECT_FALSE(dlg.draw.RoomNumberShown());
    const ParsedRecord record = ParseResults([&] {
        std::vector<uint8_t> bytes;
        ReadFileBytes(dlg.Record().Path(), bytes);
        return std::string(bytes.begin(), bytes.end());
    }());
    ASSERT_EQ(record.lines.size(), 2U);
    ASSERT_TRUE(record.lines[0].opening);
    EXPECT_EQ(record.lines[0].opening->room, "1234567");
    EXPECT_EQ(record.lines[0].opening->seed, CSha256::Hex(seed));
}
