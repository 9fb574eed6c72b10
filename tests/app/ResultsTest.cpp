// The window's results: each winner on disk before the reveal shows, a record that cannot be written,
// a resumed evening, and an empty pool that no longer hangs the ready screen.
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

constexpr COLORREF Pad = RGB(0, 0, 128);

ParsedRecord ReadRecord(const CString& path)
{
    std::vector<uint8_t> bytes;
    ReadFileBytes(path, bytes);
    return ParseResults(std::string(bytes.begin(), bytes.end()));
}

bool Exists(const CString& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Four participants and two prizes, on a small screen so that the frames are quick.
struct Evening {
    Evening()
    {
        event.WriteSettings("奖项=Grand:1;Second:2;\n");
        for (const char* name : { "王小明.jpg", "Smith, \"Jo\" Ann.jpg", "李 雷.jpg", "韩梅梅.jpg" })
            event.AddPhoto(name, SolidJpeg(40, 30, RGB(0, 150, 0)));
    }
    CString Results() const { return event.Dir().Path() + "results/"; }
    CTestEvent event;
};

// One whole draw through the handlers and the frame ticks, up to the stop.
void DrawToTheStop(CVantorDlg& dlg)
{
    dlg.OnKeyDown(VK_SPACE, 1, 0);
    dlg.OnTimer(TimerFrame);
    dlg.OnKeyDown(VK_SPACE, 1, 0);
    for (int i = 0; i < 100 && dlg.stage == StageAccelerate; ++i)
        dlg.OnTimer(TimerFrame);
    dlg.OnKeyDown(VK_SPACE, 1, 0);
    for (int i = 0; i < 400 && dlg.stage == StageDecelerate; ++i)
        dlg.OnTimer(TimerFrame);
}

void BackToTheBoard(CVantorDlg& dlg)
{
    dlg.OnKeyDown(VK_SPACE, 1, 0);
    for (int i = 0; i < 20; ++i)
        dlg.OnTimer(TimerFrame);
}

} // namespace

TEST(ResultsRecord, EachWinnerIsOnDiskTheMomentTheStripStops)
{
    Evening e;
    CLoadedDlg loaded(e.event, 640, 480);
    CVantorDlg& dlg = *loaded.dlg;
    dlg.OnTimer(TimerFrame);
    EXPECT_FALSE(Exists(e.Results())); // a run that has drawn nothing leaves nothing
    const struct {
        const char* prize;
        int slot;
    } expected[] = { { "Grand", 1 }, { "Second", 1 }, { "Second", 2 }, { "", 0 } };
    std::vector<int> winners;
    for (const auto& x : expected) {
        SCOPED_TRACE(x.slot);
        DrawToTheStop(dlg);
        ASSERT_EQ(dlg.stage.load(), StageReveal);
        const int winner = dlg.selectedPhoto;
        winners.push_back(winner);
        // Read before the reveal's first frame: an Esc now loses nothing.
        const ParsedRecord record = ReadRecord(dlg.Record().Path());
        ASSERT_EQ(record.lines.size(), winners.size());
        const ResultLine& line = record.lines.back();
        EXPECT_EQ(line.prize, x.prize);
        EXPECT_EQ(line.slot, x.slot);
        EXPECT_EQ(line.name, dlg.photoNames[winner]);
        EXPECT_EQ(line.file, dlg.photoNames[winner] + ".jpg");
        BackToTheBoard(dlg);
    }
    std::sort(winners.begin(), winners.end());
    EXPECT_EQ(winners, (std::vector<int> { 0, 1, 2, 3 }));
    EXPECT_EQ(dlg.Record().Path().rfind(e.Results(), 0), 0u);
}

TEST(ResultsRecord, ThatCannotBeWrittenIsToldOnTheBoardAndTheDrawGoesOn)
{
    Evening e;
    e.event.Dir().Write("results", std::string("a file where the folder should be"));
    CLoadedDlg loaded(e.event, 640, 480);
    CVantorDlg& dlg = *loaded.dlg;
    dlg.OnTimer(TimerFrame);
    EXPECT_LE(ColourBounds(dlg.m_memDC, { 0, 350, 640, 400 }, Pad).Width(), 0);
    for (int draw = 0; draw < 2; ++draw) {
        DrawToTheStop(dlg);
        ASSERT_EQ(dlg.stage.load(), StageReveal);
        BackToTheBoard(dlg);
        EXPECT_EQ(dlg.stage.load(), StageBoard);
    }
    EXPECT_FALSE(dlg.notice.empty());
    EXPECT_EQ(dlg.prizeWinners[1][0] >= 0, true);
    // The notice's line at the foot of the board, above the hint.
    EXPECT_GT(ColourBounds(dlg.m_memDC, { 0, 350, 640, 400 }, Pad).Width(), 0);
}

TEST(ResumeRecord, PutsTheWinnersBackAndContinuesTheRecord)
{
    Evening e;
    const CString path = e.Results() + "2026-12-31_193005.csv";
    e.event.Dir().MakeDir("results");
    const std::string cut = FormatResultLine({ "2026-12-31 19:40:00", "Second", 1, "韩梅梅", "韩梅梅.jpg" });
    const std::string recorded = RecordHeader()
        + FormatResultLine({ "2026-12-31 19:30:05", "Grand", 1, "王小明", "王小明.jpg" })
        + FormatResultLine({ "2026-12-31 19:33:00", "Second", 2, "李 雷", "李 雷.jpg" })
        + FormatResultLine({ "2026-12-31 19:35:00", "Consolation", 1, "韩梅梅", "韩梅梅.jpg" }) // prize gone
        + FormatResultLine({ "2026-12-31 19:36:00", "Second", 1, "Zoe", "Zoe.jpg" }); // photo gone
    e.event.Dir().Write("results/2026-12-31_193005.csv", recorded + cut.substr(0, 25));
    e.event.Dir().Write("results/2026-12-30_100000.csv", RecordHeader()); // an older rehearsal

    RunOptions resume;
    resume.resume = true;
    CLoadedDlg loaded(e.event, 640, 480, resume);
    CVantorDlg& dlg = *loaded.dlg;
    ASSERT_EQ(dlg.stage.load(), StageBoard);
    EXPECT_EQ(dlg.Record().Path(), path);
    dlg.OnTimer(TimerFrame);
    // Names sort as the scan found them: 0 Smith, 1 李 雷, 2 王小明, 3 韩梅梅.
    ASSERT_EQ(dlg.photoNames[2], "王小明");
    EXPECT_EQ(dlg.prizeWinners[0][0], 2);
    EXPECT_EQ(dlg.prizeWinners[1][0], -1);
    EXPECT_EQ(dlg.prizeWinners[1][1], 1);
    EXPECT_EQ(dlg.photoStatus[2], PhotoWon);
    EXPECT_EQ(dlg.photoStatus[1], PhotoWon);
    EXPECT_EQ(dlg.photoStatus[3], PhotoInPool); // its only whole line names a prize that is gone
    EXPECT_EQ(dlg.stripTotal, 2 * dlg.StripCellHeight());
    EXPECT_EQ(dlg.currentPrize, 1);

    DrawToTheStop(dlg);
    ASSERT_EQ(dlg.stage.load(), StageReveal);
    const int winner = dlg.selectedPhoto;
    EXPECT_TRUE(winner == 0 || winner == 3);
    std::vector<uint8_t> bytes;
    ReadFileBytes(path, bytes);
    const std::string text(bytes.begin(), bytes.end());
    // The lines that could not be restored stay; the cut one is gone; the new winner follows.
    EXPECT_EQ(text.substr(0, recorded.size()), recorded);
    const ParsedRecord record = ParseResults(text);
    ASSERT_EQ(record.lines.size(), 5u);
    EXPECT_EQ(record.lines.back().prize, "Second");
    EXPECT_EQ(record.lines.back().slot, 1);
    EXPECT_EQ(record.lines.back().name, dlg.photoNames[winner]);
    BackToTheBoard(dlg);
    EXPECT_EQ(dlg.prizeWinners[1][0], winner);
}

TEST(ResumeRecord, ARecordThatIsNotThereStartsANewOne)
{
    Evening e;
    RunOptions resume;
    resume.resume = true;
    resume.resumeFile = e.Results() + "typo.csv";
    CLoadedDlg loaded(e.event, 640, 480, resume);
    CVantorDlg& dlg = *loaded.dlg;
    dlg.OnTimer(TimerFrame);
    DrawToTheStop(dlg);
    ASSERT_EQ(dlg.stage.load(), StageReveal);
    EXPECT_NE(dlg.Record().Path(), resume.resumeFile);
    EXPECT_EQ(ReadRecord(dlg.Record().Path()).lines.size(), 1u);
    EXPECT_TRUE(dlg.notice.empty());
}

TEST(EmptyPool, WithoutPrizesTheReadyScreenSaysSoAndWaits)
{
    CTestEvent event;
    event.AddPhoto("a.jpg", SolidJpeg(40, 30, RGB(0, 150, 0)));
    CLoadedDlg loaded(event);
    CVantorDlg& dlg = *loaded.dlg;
    const CRect captionArea { 960, 400, 1920, 700 };
    dlg.OnTimer(TimerFrame); // no prizes: straight on to the strip
    ASSERT_EQ(dlg.stage.load(), StageReady);
    dlg.OnTimer(TimerFrame);
    const CRect withPhotos = ColourBounds(dlg.m_memDC, captionArea, Pad);

    dlg.photoStatus[0] = PhotoWon; // the last photo has won
    dlg.stripTotal = dlg.ComputeStripTotal();
    dlg.OnTimer(TimerFrame);
    EXPECT_NE(ColourBounds(dlg.m_memDC, captionArea, Pad), withPhotos); // "已经没有照片了..."
    dlg.OnKeyDown(VK_SPACE, 1, 0);
    const CPoint button { dlg.buttonRect.left + 5, dlg.buttonRect.top + 5 };
    dlg.OnLButtonDown(0, button);
    dlg.OnLButtonUp(0, button);
    dlg.OnTimer(TimerFrame);
    EXPECT_EQ(dlg.stage.load(), StageReady);
}
