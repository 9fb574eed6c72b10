// The window's results: each winner on disk before the reveal shows, a record that cannot be written,
// a resumed evening, and an empty pool that no longer hangs the ready screen.
#include "os/TextEncoding.h"
#include "tests/support/Fixtures.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

constexpr COLORREF Pad = RGB(0, 0, 128);

std::string FileText(const CString& path)
{
    std::vector<uint8_t> bytes;
    ReadFileBytes(path, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// The results a record holds: its runs' opening lines left out.
ParsedRecord Results(ParsedRecord record)
{
    for (size_t n = record.lines.size(); n-- > 0;)
        if (record.lines[n].opening) {
            record.lines.erase(record.lines.begin() + static_cast<std::ptrdiff_t>(n));
            record.lineNumbers.erase(record.lineNumbers.begin() + static_cast<std::ptrdiff_t>(n));
        }
    return record;
}

ParsedRecord ReadRecord(const CString& path) { return Results(ParseResults(FileText(path))); }

bool Exists(const CString& path) { return PathExists(path); }

// Four participants and two prizes, on a small screen so that the frames are quick.
struct Evening {
    Evening()
    {
        event.WriteSettings("奖项=Grand:1;Second:2;\n");
#ifdef _WIN32 // a Windows name cannot hold a double quote
        const char* smith = "Smith, Jo Ann.jpg";
#else
        const char* smith = "Smith, \"Jo\" Ann.jpg";
#endif
        for (const char* name : { "王小明.jpg", smith, "李 雷.jpg", "韩梅梅.jpg" })
            event.AddPhoto(name, SolidJpeg(40, 30, RGB(0, 150, 0)));
    }
    CString Results() const { return event.Dir().Path() + "results/"; }
    CTestEvent event;
};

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
        ASSERT_EQ(dlg.draw.stage.load(), StageReveal);
        const int winner = dlg.draw.selectedPhoto;
        winners.push_back(winner);
        // Read before the reveal's first frame: an Esc now loses nothing.
        const ParsedRecord record = ReadRecord(dlg.Record().Path());
        ASSERT_EQ(record.lines.size(), winners.size());
        const ResultLine& line = record.lines.back();
        EXPECT_EQ(line.prize, x.prize);
        EXPECT_EQ(line.slot, x.slot);
        EXPECT_EQ(line.name, dlg.draw.photoNames[winner]);
        EXPECT_EQ(line.file, dlg.draw.photoNames[winner] + ".jpg");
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
        ASSERT_EQ(dlg.draw.stage.load(), StageReveal);
        // Told the moment the winner cannot be written, over the reveal across the top of the screen.
        dlg.OnTimer(TimerFrame);
        EXPECT_GT(ColourBounds(dlg.m_memDC, { 0, 0, 640, 64 }, Pad).Width(), 0);
        BackToTheBoard(dlg);
        EXPECT_EQ(dlg.draw.stage.load(), StageBoard);
    }
    EXPECT_FALSE(dlg.draw.notice.empty());
    EXPECT_EQ(dlg.draw.prizeWinners[1][0] >= 0, true);
    // The notice's line at the foot of the board, above the hint.
    EXPECT_GT(ColourBounds(dlg.m_memDC, { 0, 350, 640, 400 }, Pad).Width(), 0);

    // The folder mended: within a second both winners are on disk, in the order drawn, and the
    // notice goes.
    RemoveFile(e.Results().substr(0, e.Results().size() - 1));
    for (int i = 0; i < 40; ++i)
        dlg.OnTimer(TimerFrame);
    EXPECT_TRUE(dlg.draw.notice.empty());
    const ParsedRecord record = ReadRecord(dlg.Record().Path());
    ASSERT_EQ(record.lines.size(), 2u);
    EXPECT_EQ(record.lines[0].name, dlg.draw.photoNames[dlg.draw.prizeWinners[0][0]]);
    EXPECT_EQ(record.lines[1].name, dlg.draw.photoNames[dlg.draw.prizeWinners[1][0]]);
    EXPECT_LE(ColourBounds(dlg.m_memDC, { 0, 350, 640, 400 }, Pad).Width(), 0);
    // And beside them what the run drew from, for --verify.
    const std::vector<std::string> names = FolderEntries(e.Results());
    EXPECT_TRUE(std::any_of(names.begin(), names.end(),
        [](const std::string& name) { return name.starts_with("fingerprint-"); }));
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
        + FormatResultLine(
            { "2026-12-31 19:35:00", "Consolation", 1, "韩梅梅", "韩梅梅.jpg" }) // prize renamed
        + FormatResultLine({ "2026-12-31 19:36:00", "Second", 1, "Zoe", "Zoe.jpg" }); // photo gone
    e.event.Dir().Write("results/2026-12-31_193005.csv", recorded + cut.substr(0, 25));
    e.event.Dir().Write("results/2026-12-30_100000.csv", RecordHeader()); // an older rehearsal
    e.event.Dir().Write("results/winners.csv", recorded); // the organiser's copy, sorting after both

    RunOptions resume;
    resume.resume = true;
    CLoadedDlg loaded(e.event, 640, 480, resume);
    CVantorDlg& dlg = *loaded.dlg;
    ASSERT_EQ(dlg.draw.stage.load(), StageBoard);
    EXPECT_EQ(dlg.Record().Path(), path);
    dlg.OnTimer(TimerFrame);
    // Names sort as the scan found them: 0 Smith, 1 李 雷, 2 王小明, 3 韩梅梅.
    ASSERT_EQ(dlg.draw.photoNames[2], "王小明");
    EXPECT_EQ(dlg.draw.prizeWinners[0][0], 2);
    EXPECT_EQ(dlg.draw.prizeWinners[1][0], -1);
    EXPECT_EQ(dlg.draw.prizeWinners[1][1], 1);
    EXPECT_EQ(dlg.draw.photoStatus[2], PhotoWon);
    EXPECT_EQ(dlg.draw.photoStatus[1], PhotoWon);
    EXPECT_EQ(dlg.draw.photoStatus[3], PhotoWon); // she won, whatever her prize is called now
    EXPECT_EQ(dlg.draw.stripTotal, dlg.draw.StripCellHeight());
    EXPECT_EQ(dlg.draw.currentPrize, 1);
    // What could not be restored is on the board's notice line until the room's draw begins.
    EXPECT_EQ(dlg.draw.notice.rfind("--resume: not all of the record is on the board (line 6:", 0), 0u)
        << dlg.draw.notice;

    DrawToTheStop(dlg);
    EXPECT_TRUE(dlg.draw.notice.empty());
    ASSERT_EQ(dlg.draw.stage.load(), StageReveal);
    EXPECT_EQ(dlg.draw.selectedPhoto, 0);
    // Every line stays, the cut one too; the new winner follows on a line of its own.
    const std::string text = FileText(path);
    EXPECT_EQ(text.substr(0, recorded.size() + 25), recorded + cut.substr(0, 25));
    const ParsedRecord record = Results(ParseResults(text));
    ASSERT_EQ(record.lines.size(), 5u);
    EXPECT_EQ(record.lines.back().prize, "Second");
    EXPECT_EQ(record.lines.back().slot, 1);
    EXPECT_EQ(record.lines.back().name, dlg.draw.photoNames[0]);
    BackToTheBoard(dlg);
    EXPECT_EQ(dlg.draw.prizeWinners[1][0], 0);
}

TEST(ResumeRecord, ARecordASpreadsheetSavedSixWideRestoresEveryWinnerAndItsWithdrawal)
{
    // Saved again by a spreadsheet once it held a withdrawal: every row six wide, quoted as it quotes.
    Evening e;
    e.event.Dir().MakeDir("results");
    e.event.Dir().Write("results/2026-12-31_193005.csv",
        "\"时间\",\"奖项\",\"名次\",\"姓名\",\"照片\",\n"
        "2026-12-31 19:30:05,\"Grand\",1,\"王小明\",\"王小明.jpg\",\n"
        "2026-12-31 19:31:05,\"Second\",1,\"李 雷\",\"李 雷.jpg\",\n"
        "2026-12-31 19:32:05,\"Second\",1,\"李 雷\",\"李 雷.jpg\",\"撤销中奖\"\n"
        "2026-12-31 19:33:05,\"Second\",1,\"韩梅梅\",\"韩梅梅.jpg\",\n");
    RunOptions resume;
    resume.resume = true;
    testing::internal::CaptureStderr();
    CLoadedDlg loaded(e.event, 640, 480, resume);
    CVantorDlg& dlg = *loaded.dlg;
    dlg.OnTimer(TimerFrame);
    const std::string said = testing::internal::GetCapturedStderr();
    // 0 Smith, 1 李 雷, 2 王小明, 3 韩梅梅.
    EXPECT_EQ(dlg.draw.prizeWinners[0][0], 2);
    EXPECT_EQ(dlg.draw.prizeWinners[1][0], 3);
    EXPECT_EQ(dlg.draw.prizeWinners[1][1], -1);
    EXPECT_EQ(dlg.draw.photoStatus[1], PhotoWithdrawn);
    EXPECT_EQ(dlg.draw.stripTotal, dlg.draw.StripCellHeight());
    EXPECT_NE(said.find("3 winners restored from " + e.Results()
                  + "2026-12-31_193005.csv: 2 on the board, 0 without a "
                    "slot, 1 withdrawn; 0 lines skipped"),
        std::string::npos)
        << said;
    EXPECT_TRUE(dlg.draw.notice.empty());
}

TEST(ResumeRecord, ASpacePressBeforeTheFirstFrameDrawsFromTheRestoredBoard)
{
    Evening e;
    e.event.Dir().MakeDir("results");
    e.event.Dir().Write("results/2026-12-31_193005.csv",
        RecordHeader() + FormatResultLine({ "2026-12-31 19:30:05", "Grand", 1, "王小明", "王小明.jpg" }));
    RunOptions resume;
    resume.resume = true;
    CLoadedDlg loaded(e.event, 640, 480, resume);
    CVantorDlg& dlg = *loaded.dlg;
    ASSERT_EQ(dlg.draw.stage.load(), StageBoard);
    dlg.OnKeyDown(VK_SPACE, 1, 0); // held down while the loader finished
    EXPECT_EQ(dlg.draw.stage.load(), StageReady);
    EXPECT_EQ(dlg.draw.currentPrize, 1);
    EXPECT_EQ(dlg.draw.prizeWinners[0][0], 2);
    EXPECT_EQ(dlg.draw.photoStatus[2], PhotoWon);
}

// The event resumed from a record of these lines, after the board's first tick, and what it said on
// standard error meanwhile.
struct Resumed {
    Resumed(const CTestEvent& event, const std::string& lines)
    {
        event.Dir().MakeDir("results");
        event.Dir().Write("results/2026-12-31_193005.csv", RecordHeader() + lines);
        RunOptions options;
        options.resume = true;
        testing::internal::CaptureStderr();
        loaded = std::make_unique<CLoadedDlg>(event, 640, 480, options);
        loaded->dlg->OnTimer(TimerFrame);
        said = testing::internal::GetCapturedStderr();
    }
    std::unique_ptr<CLoadedDlg> loaded;
    std::string said;
};

// Records a careless evening leaves: each row is the settings, the record's lines and what the board
// and the pool hold after the resume. Photos: 0 Smith, 1 李 雷, 2 王小明, 3 韩梅梅.
TEST(ResumeRecord, EveryWinnerOnceInOneSlotAndOutOfThePoolWhateverTheRecordSays)
{
    const auto line = [](const char* prize, int slot, const char* name) {
        return FormatResultLine({ "2026-12-31 19:30:05", prize, slot, name, CString(name) + ".jpg" });
    };
    const struct {
        const char* what;
        const char* settings;
        std::string record;
        std::vector<std::vector<int>> board;
        std::vector<int> won;
        const char* said;
    } cases[] = {
        { "a line written twice", "奖项=Grand:1;Second:2;\n",
            line("Grand", 1, "王小明") + line("Second", 1, "韩梅梅") + line("Second", 1, "韩梅梅")
                + line("Second", 2, "李 雷"),
            { { 2 }, { 3, 1 } }, { 1, 2, 3 }, "line 4: 韩梅梅 is restored already" },
        { "two people named for one slot", "奖项=Grand:1;Second:2;\n",
            line("Second", 1, "韩梅梅") + line("Second", 1, "李 雷") + line("Second", 2, "王小明"),
            { { -1 }, { 3, 2 } }, { 1, 2, 3 }, "line 3: \"Second\" has no slot 1 left for 李 雷" },
        { "a prize renamed after the crash", "奖项=Grand prize:1;Second:2;\n",
            line("Grand", 1, "王小明") + line("Second", 1, "韩梅梅"), { { -1 }, { 3, -1 } }, { 2, 3 },
            "the prize \"Grand\" is not in setting.txt: 王小明 stays out of the pool" },
        { "a prize with fewer slots now", "奖项=Grand:1;Second:1;\n",
            line("Grand", 1, "王小明") + line("Second", 1, "韩梅梅") + line("Second", 2, "李 雷"),
            { { 2 }, { 3 } }, { 1, 2, 3 }, "line 4: \"Second\" has no slot 2 left for 李 雷" },
        { "two prizes of one name, told apart by their order", "奖项=Grand:1;Grand:1;\n",
            line("Grand", 1, "王小明") + line("Grand", 1, "韩梅梅"), { { 2 }, { 3 } }, { 2, 3 },
            "2 on the board" },
        { "a slot gone while an earlier one is empty", "奖项=Grand:1;Second:2;\n", line("Second", 3, "李 雷"),
            { { -1 }, { 1, -1 } }, { 1 }, "1 on the board" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTestEvent event;
        event.WriteSettings(c.settings);
        for (const char* name : { "Smith.jpg", "李 雷.jpg", "王小明.jpg", "韩梅梅.jpg" })
            event.AddPhoto(name, SolidJpeg(40, 30, RGB(0, 150, 0)));
        const Resumed resumed(event, c.record);
        const CVantorDlg& dlg = *resumed.loaded->dlg;
        const std::string& said = resumed.said;
        for (size_t i = 0; i < c.board.size(); ++i)
            for (size_t j = 0; j < c.board[i].size(); ++j)
                EXPECT_EQ(dlg.draw.prizeWinners[i][j], c.board[i][j]) << i << ", " << j;
        std::vector<int> won;
        for (int k = 0; k < dlg.draw.thumbCount; ++k)
            if (dlg.draw.photoStatus[k] == PhotoWon)
                won.push_back(k);
        EXPECT_EQ(won, c.won);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
}

// A photo renamed between runs (a misspelt name put right) is its winner still: found by its file,
// kept in the slot and out of the pool, and named. A record that does not know the file (written
// before it was kept) can only say that the photo is missing.
TEST(ResumeRecord, ARenamedPhotoKeepsItsWinnerOutOfThePool)
{
    for (const bool identified : { true, false }) {
        SCOPED_TRACE(identified ? "the record knows the file" : "a record without the files");
        CTestEvent event;
        event.WriteSettings("奖项=Grand:1;Second:1;\n");
        int width = 40;
        for (const char* name : { "Smith.jpg", "王小明.jpg", "韩梅梅.jpg" })
            event.AddPhoto(name, SolidJpeg(width += 8, 30, RGB(0, 150, 0))); // three sizes
        const CString identity = PhotoIdentity(event.Dir().Path() + "imgs/王小明.jpg");
        ASSERT_FALSE(identity.empty());
        const Resumed resumed(event,
            FormatResultLine({ "2026-12-31 19:30:05", "Grand", 1, "王晓明", "王晓明.jpg", false,
                identified ? identity : CString() }));
        const CVantorDlg& dlg = *resumed.loaded->dlg;
        const std::string& said = resumed.said;
        if (identified) {
            EXPECT_EQ(dlg.draw.prizeWinners[0][0], 1);
            EXPECT_EQ(dlg.draw.photoStatus[1], PhotoWon);
            EXPECT_NE(
                said.find("line 2: the photo 王晓明.jpg of 王晓明 is 王小明.jpg now; restored as 王小明"),
                std::string::npos)
                << said;
            EXPECT_NE(dlg.draw.notice.find("王小明.jpg now"), std::string::npos) << dlg.draw.notice;
        } else {
            EXPECT_EQ(dlg.draw.prizeWinners[0][0], -1);
            EXPECT_NE(said.find("the photo 王晓明.jpg of 王晓明 is not in imgs/"), std::string::npos) << said;
        }
    }
}

// Two files whose names read the same (one in UTF-8, one in GBK bytes; two with different bytes
// that are neither) are four people, drawn and restored as four.
TEST(ResumeRecord, FileNamesThatReadTheSameAreDifferentPeople)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps every name in UTF-16: no GBK bytes or stray bytes in a name";
#endif
    CTestEvent event;
    event.WriteSettings("奖项=Grand:4;\n");
    const std::vector<std::string> names = { "张三.jpg", Utf8ToGbk("张三") + ".jpg", "\xFF.jpg", "\xFE.jpg" };
    for (const std::string& name : names)
        event.AddPhoto(name, SolidJpeg(40, 30, RGB(0, 150, 0)));
    std::vector<int> drawn;
    {
        CLoadedDlg loaded(event, 640, 480);
        CVantorDlg& dlg = *loaded.dlg;
        ASSERT_EQ(dlg.draw.thumbCount, 4);
        dlg.OnTimer(TimerFrame);
        for (int draw = 0; draw < 4; ++draw) {
            DrawToTheStop(dlg);
            BackToTheBoard(dlg);
        }
        for (int j = 0; j < 4; ++j)
            drawn.push_back(dlg.draw.prizeWinners[0][j]);
    }
    ASSERT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 4u);
    RunOptions resume;
    resume.resume = true;
    CLoadedDlg loaded(event, 640, 480, resume);
    loaded.dlg->OnTimer(TimerFrame);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(loaded.dlg->draw.prizeWinners[0][j], drawn[j]) << j;
}

TEST(ResumeRecord, ARecordASpreadsheetSavedAgainGoesOnInANewRecordOfThisRun)
{
    Evening e;
    const std::string gbk
        = Utf8ToGbk("时间,奖项,名次,姓名,照片\r\n2026-12-31 19:30,Grand,1,王小明,王小明.jpg\r\n2026-12-31 "
                    "19:31,Second,1,李 雷,李 雷.jpg\r\n");
    const CString saved = e.Results() + "2026-12-31_193005.csv";
    e.event.Dir().MakeDir("results");
    e.event.Dir().Write("results/2026-12-31_193005.csv", gbk);
    RunOptions resume;
    resume.resume = true;
    CLoadedDlg loaded(e.event, 640, 480, resume);
    CVantorDlg& dlg = *loaded.dlg;
    dlg.OnTimer(TimerFrame);
    EXPECT_EQ(dlg.draw.prizeWinners[0][0], 2);
    EXPECT_EQ(dlg.draw.prizeWinners[1][0], 1);
    DrawToTheStop(dlg);
    ASSERT_EQ(dlg.draw.stage.load(), StageReveal);
    EXPECT_EQ(FileText(saved), gbk);
    ASSERT_NE(dlg.Record().Path(), saved);
    const ParsedRecord record = ReadRecord(dlg.Record().Path());
    ASSERT_EQ(record.lines.size(), 3u);
    EXPECT_EQ(record.lines[0].name, "王小明");
    EXPECT_EQ(record.lines[1].name, "李 雷");
    EXPECT_EQ(record.lines[2].slot, 2);
}

TEST(ResumeRecord, ARecordFromOutsideTheEventGoesOnInANewRecordHere)
{
    // A copy the organiser kept elsewhere: read, never appended to.
    Evening e;
    CTempDir elsewhere;
    const std::string copy
        = RecordHeader() + FormatResultLine({ "2026-12-31 19:30:05", "Grand", 1, "王小明", "王小明.jpg" });
    elsewhere.Write("copy.csv", copy);
    RunOptions resume;
    resume.resume = true;
    resume.resumeFile = elsewhere.Path() + "copy.csv";
    CLoadedDlg loaded(e.event, 640, 480, resume);
    CVantorDlg& dlg = *loaded.dlg;
    dlg.OnTimer(TimerFrame);
    EXPECT_EQ(dlg.draw.prizeWinners[0][0], 2);
    EXPECT_EQ(dlg.Record().Path().rfind(e.Results(), 0), 0u) << dlg.Record().Path();
    DrawToTheStop(dlg);
    EXPECT_EQ(FileText(elsewhere.Path() + "copy.csv"), copy);
    const ParsedRecord record = ReadRecord(dlg.Record().Path());
    ASSERT_EQ(record.lines.size(), 2u);
    EXPECT_EQ(record.lines[0].name, "王小明");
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
    ASSERT_EQ(dlg.draw.stage.load(), StageReveal);
    EXPECT_NE(dlg.Record().Path(), resume.resumeFile);
    EXPECT_EQ(ReadRecord(dlg.Record().Path()).lines.size(), 1u);
    EXPECT_TRUE(dlg.draw.notice.empty());
}

TEST(EmptyPool, WithoutPrizesTheReadyScreenSaysSoAndWaits)
{
    CTestEvent event;
    event.AddPhoto("a.jpg", SolidJpeg(40, 30, RGB(0, 150, 0)));
    CLoadedDlg loaded(event);
    CVantorDlg& dlg = *loaded.dlg;
    const CRect captionArea { 960, 400, 1920, 700 };
    dlg.OnTimer(TimerFrame); // no prizes: straight on to the strip
    ASSERT_EQ(dlg.draw.stage.load(), StageReady);
    dlg.OnTimer(TimerFrame);
    const CRect withPhotos = ColourBounds(dlg.m_memDC, captionArea, Pad);

    dlg.draw.photoStatus[0] = PhotoWon; // the last photo has won
    dlg.draw.stripTotal = dlg.draw.ComputeStripTotal();
    dlg.OnTimer(TimerFrame);
    EXPECT_NE(ColourBounds(dlg.m_memDC, captionArea, Pad), withPhotos); // "已经没有照片了..."
    dlg.OnKeyDown(VK_SPACE, 1, 0);
    const CPoint button { dlg.draw.buttonRect.left + 5, dlg.draw.buttonRect.top + 5 };
    dlg.OnLButtonDown(0, button);
    dlg.OnLButtonUp(0, button);
    dlg.OnTimer(TimerFrame);
    EXPECT_EQ(dlg.draw.stage.load(), StageReady);
}

TEST(ResultsRecord, ARecordReplacedMidEveningIsToldOnTheBoardAndLosesNoWinner)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps a removed file's name while the program holds it open, so the test cannot "
                    "remove it and write another in its place as it does here";
#endif
    Evening e;
    CLoadedDlg loaded(e.event, 640, 480);
    CVantorDlg& dlg = *loaded.dlg;
    DrawToTheStop(dlg);
    BackToTheBoard(dlg);
    const CString path = dlg.Record().Path();
    // The organiser's spreadsheet saves the record over itself: a new file in its place.
    const std::string saved = FileText(path);
    RemoveFile(path);
    e.event.Dir().Write("results/" + path.substr(path.rfind('/') + 1), saved.substr(0, saved.find('\n') + 1));
    testing::internal::CaptureStderr();
    DrawToTheStop(dlg);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(dlg.draw.notice.find("was replaced while the draw wrote to it"), CString::npos)
        << dlg.draw.notice;
    EXPECT_NE(said.find("was replaced while the draw wrote to it"), std::string::npos) << said;
    EXPECT_EQ(ReadRecord(path).lines.size(), 2u) << FileText(path);
}

TEST(ResultsRecord, LinesTheDiskNeverTookAreGivenOnStandardErrorAtTheEnd)
{
    Evening e;
    e.event.Dir().Write("results", std::string("a file where the folder should be"));
    std::string said;
    {
        CLoadedDlg loaded(e.event, 640, 480);
        CVantorDlg& dlg = *loaded.dlg;
        dlg.OnTimer(TimerFrame);
        DrawToTheStop(dlg);
        ASSERT_EQ(dlg.draw.stage.load(), StageReveal);
        testing::internal::CaptureStderr();
    }
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("these winners are not in it"), std::string::npos) << said;
    EXPECT_NE(said.find(",\"Grand\",1,\""), std::string::npos) << said;
}

TEST(ResumeRecord, AnEveningWithANumberFromTheRoomIsOneChainedSequenceAcrossACrash)
{
    // Three winners drawn in one run, and the same evening drawn as one winner, a crash and a
    // resumed run of two: the same winners, and a record whose every line is chained to the one
    // before, each run opening with what its draw follows from.
    const auto names = [](const ParsedRecord& record) {
        std::vector<CString> won;
        for (const ResultLine& line : Results(record).lines)
            won.push_back(line.name);
        return won;
    };
    RunOptions room;
    room.roomNumber = "20261231";
    const auto draws = [](CVantorDlg& dlg, int n) {
        for (int i = 0; i < n; ++i) {
            DrawToTheStop(dlg);
            BackToTheBoard(dlg);
        }
    };
    Evening whole;
    {
        CLoadedDlg loaded(whole.event, 640, 480, room);
        loaded.dlg->OnTimer(TimerFrame);
        draws(*loaded.dlg, 3);
    }
    const ParsedRecord once = ParseResults(FileText(NewestRecord(whole.Results())));
    ASSERT_EQ(names(once).size(), 3U);

    Evening crashed;
    {
        CLoadedDlg loaded(crashed.event, 640, 480, room);
        loaded.dlg->OnTimer(TimerFrame);
        draws(*loaded.dlg, 1);
    }
    RunOptions resume;
    resume.resume = true;
    {
        CLoadedDlg loaded(crashed.event, 640, 480, resume);
        loaded.dlg->OnTimer(TimerFrame);
        draws(*loaded.dlg, 2);
    }
    const ParsedRecord twice = ParseResults(FileText(NewestRecord(crashed.Results())));
    EXPECT_EQ(names(twice), names(once));
    ASSERT_EQ(twice.lines.size(), 5U);
    ASSERT_TRUE(twice.lines[0].opening && twice.lines[2].opening);
    EXPECT_EQ(twice.lines[0].opening->room, "20261231");
    EXPECT_EQ(twice.lines[2].opening->seed, twice.lines[0].opening->seed);
    EXPECT_EQ(twice.lines[2].opening->fingerprint, once.lines[0].opening->fingerprint);
    EXPECT_EQ(twice.lines[2].chain->drawn, twice.lines[1].chain->drawn);
    CString previous;
    for (const ResultLine& line : twice.lines) {
        ASSERT_TRUE(line.chain);
        EXPECT_EQ(line.chain->hash, LineHash(previous, line)) << line.name;
        previous = line.chain->hash;
    }
}
