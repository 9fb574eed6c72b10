// An event with the organiser's list: who takes part, their cards, the record by ID, the list's faults.
#include "app/Verify.h"
#include "assets/ResultsRecord.h"
#include "assets/Verification.h"
#include "tests/support/Fixtures.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

const char* const List = "工号,姓名,部门,照片\r\n"
                         "1,王芳,销售部,\r\n" // her photo by her name
                         "2,张伟,销售部,\r\n" // two of one name: no photo by name, told apart by group
                         "3,张伟,市场部,\r\n"
                         "00007,赵六,市场部,\r\n" // his photo by his ID
                         "5,李娜,市场部,broken.jpg\r\n"; // her photo does not decode

void AddPhotos(const CTestEvent& event)
{
    event.AddPhoto("00007.jpg", SolidJpeg(400, 300, RGB(0, 150, 0)));
    event.AddPhoto("王芳.jpg", SolidJpeg(400, 300, RGB(0, 0, 150)));
    event.AddPhoto("broken.jpg", std::vector<uint8_t>(100, 0x42));
    event.AddPhoto("nobody.jpg", SolidJpeg(400, 300, RGB(150, 0, 0)));
}

// Frames until the notice line says `what`, the list being read on the side meanwhile; for a few
// seconds at most.
bool NoticeSays(CVantorDlg& dlg, const char* what)
{
    for (int i = 0; i < 1000; ++i) {
        dlg.OnTimer(TimerFrame);
        if (dlg.draw.notice.find(what) != CString::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

int InPool(const DrawState& draw)
{
    int n = 0;
    for (int k = 0; k < draw.thumbCount; ++k)
        n += draw.photoStatus[k] == PhotoInPool;
    return n;
}

} // namespace

TEST(EventList, EveryoneOnItTakesPartWithTheirPhotoOrTheirNameCardAndIsRecordedByTheirId)
{
    CTestEvent event;
    AddPhotos(event);
    event.Dir().Write("名单.csv", List);
    // The prize is for 市场部 alone: 张伟 (3), 赵六 and 李娜 may win it.
    event.WriteSettings("奖项=一等奖:2;\n抽奖范围=一等奖:市场部;\n");
    CString winnerId;
    {
        CLoadedDlg loaded(event, 1280, 720);
        const DrawState& draw = loaded.dlg->draw;
        ASSERT_EQ(draw.stage.load(), StageBoard);
        const std::vector<std::tuple<CString, CString, CString>> expected = {
            { "王芳", "1", "王芳.jpg" },
            { "张伟（销售部）", "2", "" },
            { "张伟（市场部）", "3", "" },
            { "赵六", "00007", "00007.jpg" },
            { "李娜", "5", "" },
        };
        std::vector<std::tuple<CString, CString, CString>> got;
        for (int k = 0; k < draw.thumbCount; ++k)
            got.emplace_back(draw.photoNames[k], draw.photoIds[k],
                draw.thumbPaths[k].substr(draw.thumbPaths[k].rfind('/') + 1));
        EXPECT_EQ(got, expected);
        // A card takes a place like any photo, with the empty slot's proportions, in the pool; it
        // holds no pixels until it is drawn where it shows.
        for (int k : { 1, 2, 4 }) {
            ASSERT_TRUE(draw.thumbs[k]);
            EXPECT_EQ(draw.photoStatus[k], PhotoInPool);
            EXPECT_TRUE(draw.thumbs[k]->IsOutline());
            EXPECT_GT(draw.thumbs[k]->GetWidth(), 0);
        }
        DrawToTheStop(*loaded.dlg);
        const int winner = draw.selectedPhoto;
        ASSERT_GE(winner, 0);
        winnerId = draw.photoIds[winner];
        EXPECT_EQ(draw.photoGroups[winner], "市场部");
        // Its reveal shows a picture, the card drawn anew at its size when it is one.
        ASSERT_TRUE(draw.zoomImage);
        EXPECT_FALSE(draw.zoomImage->IsNull());
        BackToTheBoard(*loaded.dlg);
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(NewestRecord(event.Dir().Path() + "results/"), bytes));
    const ParsedRecord record = ParseResults(std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(record.lines.size(), 2u); // the run's opening, then the winner
    EXPECT_EQ(record.lines[1].id, winnerId);
    EXPECT_EQ(record.lines[1].group, "市场部");

    // The record checks against the event as it is: the prize drawn from its group alone.
    {
        RunOptions options;
        options.eventDir = event.Dir().Path();
        testing::internal::CaptureStdout();
        EXPECT_EQ(RunVerify(options, {}, stdout), 0);
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_NE(said.find("verified: 1 winners"), std::string::npos) << said;
    }

    // The list changed on the night: reordered, and the other 张伟 gone, so the names shown change.
    // The winner comes back by their ID.
    event.Dir().Write("名单.csv",
        "姓名,工号,部门\n李娜,5,市场部\n赵六,00007,市场部\n王芳,1,销售部\n"
            + CString(winnerId == "3" ? "张伟,3,市场部\n" : "张伟,2,销售部\n"));
    RunOptions resume;
    resume.resume = true;
    CLoadedDlg again(event, 1280, 720, resume);
    const DrawState& draw = again.dlg->draw;
    ASSERT_EQ(draw.stage.load(), StageBoard);
    again.dlg->OnTimer(TimerFrame);
    int found = -1;
    for (int k = 0; k < draw.thumbCount; ++k)
        if (draw.photoIds[k] == winnerId)
            found = k;
    ASSERT_GE(found, 0);
    EXPECT_EQ(draw.prizeWinners[0][0], found);
    EXPECT_EQ(draw.photoStatus[found], PhotoWon);
}

TEST(EventList, AListThatCannotBeUsedSaysWhyAndDrawsNobody)
{
    const struct {
        const char* what;
        std::vector<std::pair<CString, std::string>> files;
        const char* said;
    } cases[] = {
        { "two lists", { { "名单.csv", "姓名\n王芳\n" }, { "roster.txt", "王芳\n" } },
            "two lists of who takes part" },
        { "no name column", { { "名单.csv", "工号,部门\n1,销售部\n" } }, "names no column 姓名" },
        { "a damaged Excel file", { { "名单.xlsx", "PK\x03\x04" } }, "is not an Excel workbook" },
        { "Excel's older format", { { "名单.xls", "\xD0\xCF\x11\xE0" } },
            "save it from the spreadsheet as an Excel workbook" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTestEvent event;
        AddPhotos(event);
        for (const auto& [name, bytes] : c.files)
            event.Dir().Write(name, bytes);
        CFakeHost host;
        CVantorDlg dlg(host);
        dlg.OnInitDialog();
        dlg.OnTimer(TimerStartup);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_NE(host.boxes[0].first.find(c.said), CString::npos) << host.boxes[0].first;
        EXPECT_EQ(host.boxes[0].second, "错误");
        EXPECT_EQ(host.endResult, IDOK);
        EXPECT_FALSE(dlg.Ran());
    }
}

TEST(EventList, TheListChangedOnTheNightIsTakenBetweenDrawsAndEveryWinnerStays)
{
    CTestEvent event;
    AddPhotos(event);
    event.Dir().Write("名单.csv", List);
    event.WriteSettings("奖项=一等奖:3;\n");
    CLoadedDlg loaded(event, 1280, 720);
    CVantorDlg& dlg = *loaded.dlg;
    const DrawState& draw = dlg.draw;
    ASSERT_EQ(draw.stage.load(), StageBoard);
    DrawToTheStop(dlg);
    const int winner = draw.selectedPhoto;
    ASSERT_GE(winner, 0);
    BackToTheBoard(dlg);

    // The winner and one other leave the list, a third is marked absent, two newcomers join: one
    // with a photo, one without.
    const char* const rows[] = { "1,王芳,销售部,,", "2,张伟,销售部,,", "3,张伟,市场部,,",
        "00007,赵六,市场部,,", "5,李娜,市场部,broken.jpg," };
    std::vector<int> others;
    for (int k = 0; k < 5; ++k)
        if (k != winner)
            others.push_back(k);
    std::string list = "工号,姓名,部门,照片,到场\n";
    for (int k = 0; k < 5; ++k)
        if (k != winner && k != others[0])
            list += std::string(rows[k]) + (k == others[1] ? "否" : "") + "\n";
    list += "8,孙七,销售部,孙七.jpg,\n9,周八,市场部,,\n";
    event.AddPhoto("孙七.jpg", SolidJpeg(400, 300, RGB(150, 150, 0)));
    event.Dir().Write("名单.csv", list);
    dlg.OnKeyDown('L', 1, 0);
    ASSERT_TRUE(NoticeSays(dlg, "名单.csv 已更新：4 人参加")) << draw.notice;

    EXPECT_EQ(draw.prizeWinners[0][0], winner);
    EXPECT_EQ(draw.photoStatus[winner], PhotoWon);
    EXPECT_EQ(draw.photoStatus[others[0]], PhotoOffList);
    EXPECT_EQ(draw.photoStatus[others[1]], PhotoOffList);
    ASSERT_EQ(draw.thumbCount, 7);
    EXPECT_EQ(draw.photoNames[5], "孙七");
    EXPECT_EQ(draw.thumbPaths[5].substr(draw.thumbPaths[5].rfind('/') + 1), "孙七.jpg");
    EXPECT_EQ(draw.photoNames[6], "周八");
    EXPECT_EQ(draw.photoStatus[6], PhotoInPool);
    EXPECT_TRUE(draw.thumbs[6]->IsOutline()); // 周八 has no photo
    EXPECT_EQ(InPool(draw), 4);
    EXPECT_EQ(draw.stripTotal, 4 * draw.StripCellHeight());

    // The next draw is from the list as it reads now; the record says from when.
    DrawToTheStop(dlg);
    const int second = draw.selectedPhoto;
    ASSERT_GE(second, 0);
    EXPECT_EQ(draw.photoStatus[second], PhotoWon);
    EXPECT_NE(second, others[0]);
    EXPECT_NE(second, others[1]);
    BackToTheBoard(dlg);
    EXPECT_EQ(draw.notice, ""); // the change's line went with the draw's start

    // A list that no longer reads leaves the draw as it was, and says so; mended, the line goes.
    event.Dir().Write("名单.csv", "工号,部门\n1,销售部\n");
    dlg.OnKeyDown('L', 1, 0);
    ASSERT_TRUE(NoticeSays(dlg, "名单.csv 无法读取")) << draw.notice;
    EXPECT_EQ(InPool(draw), 3);
    event.Dir().Write("名单.csv", list);
    dlg.OnKeyDown('L', 1, 0);
    for (int i = 0; i < 1000 && !draw.notice.empty(); ++i) {
        dlg.OnTimer(TimerFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(draw.notice, "");
    EXPECT_EQ(InPool(draw), 3);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(NewestRecord(event.Dir().Path() + "results/"), bytes));
    const ParsedRecord record = ParseResults(std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(record.lines.size(), 4u); // an opening, the winner, the new list's opening, the winner
    EXPECT_TRUE(record.lines[2].opening);
    EXPECT_NE(record.lines[2].opening->fingerprint, record.lines[0].opening->fingerprint);
    EXPECT_EQ(record.lines[2].opening->seed, record.lines[0].opening->seed);
    EXPECT_EQ(record.lines[3].id, draw.photoIds[second]);

    // Both runs check out against the lists kept beside the record, the first long gone from the
    // folder; a kept list changed afterwards does not.
    RunOptions options;
    options.eventDir = event.Dir().Path();
    const CString report = event.Dir().Path() + "report.txt";
    const auto verify = [&] {
        std::FILE* out = std::fopen(report.c_str(), "wb");
        const int status = RunVerify(options, {}, out);
        std::fclose(out);
        std::vector<uint8_t> text;
        ReadFileBytes(report, text);
        return std::make_pair(status, std::string(text.begin(), text.end()));
    };
    const auto [status, text] = verify();
    EXPECT_EQ(status, 0) << text;
    EXPECT_NE(text.find("verified: 2 winners in 2 runs"), std::string::npos) << text;
    const CString first = "results/" + KeptListName(record.lines[0].opening->fingerprint);
    std::vector<uint8_t> kept;
    ASSERT_TRUE(ReadFileBytes(event.Dir().Path() + first, kept));
    std::string changed(kept.begin(), kept.end());
    ASSERT_NE(changed.find("赵六"), std::string::npos);
    changed.replace(changed.find("赵六"), 6, "赵七");
    event.Dir().Write(first, changed);
    const auto [tampered, why] = verify();
    EXPECT_EQ(tampered, 1);
    EXPECT_NE(why.find("line 2: does not follow: this run's fingerprint was"), std::string::npos) << why;
}

TEST(EventList, AListChangedBeforeTheFirstDrawIsTheEventsAsIfTheEveningHadStartedWithIt)
{
    CTestEvent event;
    AddPhotos(event);
    event.Dir().Write("名单.csv", List);
    event.WriteSettings("奖项=一等奖:2;\n");
    RunOptions options;
    options.roomNumber = "271828";
    CLoadedDlg loaded(event, 1280, 720, options);
    CVantorDlg& dlg = *loaded.dlg;
    ASSERT_EQ(dlg.draw.stage.load(), StageBoard);
    dlg.OnTimer(TimerFrame);

    // A newcomer in the middle, and the list's order changed.
    event.Dir().Write(
        "名单.csv", "工号,姓名,部门\n00007,赵六,市场部\n6,钱七,销售部\n1,王芳,销售部\n5,李娜,市场部\n");
    dlg.OnKeyDown('L', 1, 0);
    ASSERT_TRUE(NoticeSays(dlg, "已更新：4 人参加")) << dlg.draw.notice;
    std::vector<CString> names;
    for (int k = 0; k < dlg.draw.thumbCount; ++k)
        names.push_back(dlg.draw.photoNames[k]);
    EXPECT_EQ(names, (std::vector<CString> { "赵六", "钱七", "王芳", "李娜" }));
    EXPECT_EQ(dlg.draw.thumbPaths[3], ""); // her photo does not decode: she is still her card
    DrawToTheStop(dlg);
    BackToTheBoard(dlg);

    // Checked against the event as it is now, the evening follows from the list it was drawn from.
    RunOptions verify;
    verify.eventDir = event.Dir().Path();
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunVerify(verify, {}, stdout), 0);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("verified: 1 winners"), std::string::npos) << said;
}
