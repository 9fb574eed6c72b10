// The operator's view: the page read from the draw, and the window object showing it beside the
// draw on a second display and withdrawing a winner from it with two clicks.
#include "app/OperatorView.h"

#include "assets/ResultsRecord.h"
#include "gfx/Palette.h"
#include "os/Files.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ModelFixtures.h"

#include <gtest/gtest.h>

namespace {

CString Record(const CVantorDlg& dlg)
{
    std::vector<uint8_t> bytes;
    ReadFileBytes(dlg.Record().Path(), bytes);
    return { bytes.begin(), bytes.end() };
}

CPoint Centre(const CRect& r) { return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; }

// The withdraw button's face at the middle of row `row` of the page last shown.
COLORREF ButtonFace(const CFakeHost& host, size_t row)
{
    const CRect button = OperatorWithdrawButtons(host.operatorView, row + 1)[row];
    return host.operatorPage->GetPixel(button.left + 4, button.top + 4);
}

// A board of three photos and a prize of two slots, with a second display, after its first winner.
struct FirstWinner {
    FirstWinner()
    {
        event.WriteSettings("奖项=Grand:2;\n");
        for (const char* name : { "a.jpg", "b.jpg", "c.jpg" })
            event.AddPhoto(name, SolidJpeg(400, 300, RGB(0, 200, 0)));
        loaded = std::make_unique<CLoadedDlg>(event);
        CVantorDlg& dlg = *loaded->dlg;
        // One display: no view, nothing drawn for it.
        dlg.OnTimer(TimerFrame);
        EXPECT_EQ(loaded->host.operatorPresents, 0);
        loaded->host.operatorView = { 960, 540 };
        DrawToTheStop(dlg);
        BackToTheBoard(dlg);
        winner = dlg.draw.prizeWinners[0][0];
    }
    CTestEvent event;
    std::unique_ptr<CLoadedDlg> loaded;
    int winner = -1;
};

} // namespace

TEST(OperatorPage, TheNextKeyAndWhatItDoesFollowTheStage)
{
    const struct {
        int stage;
        bool blanked;
        const char* key; // empty: no key moves the draw on now
        const char* action;
    } cases[] = {
        { StageLoad, false, "", "正在载入照片……" },
        { StageBoard, false, "空格（遥控器“下一页”）", "显示滚动条，准备抽取“一等奖”" },
        { StageReady, false, "空格（遥控器“下一页”）", "开始滚动" },
        { StageAccelerate, false, "", "正在加速，全速后可停止" },
        { StageFullSpeed, false, "空格（遥控器“下一页”）", "停止，抽出中奖者" },
        { StageDecelerate, false, "", "正在减速，等待停下" },
        { StageReveal, false, "空格（遥控器“下一页”）", "中奖者放入奖位，回到奖项板" },
        { StageFullSpeed, true, "任意键", "恢复画面（此键不作他用）" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        auto draw = LoadedEvent({ 2 });
        draw->prizeNames[0] = "一等奖";
        draw->currentPrizeName = "一等奖";
        draw->stage = c.stage;
        draw->blanked = c.blanked;
        const OperatorPage page = ReadOperatorPage(*draw, {}, std::nullopt, "r.csv", 0);
        EXPECT_EQ(page.key, c.key);
        EXPECT_EQ(page.action, c.action);
    }
}

TEST(OperatorPage, ThePrizeItsGroupsThePoolAndTheRecord)
{
    auto draw = LoadedEvent({ 2, 1 }, 6);
    draw->prizeNames[0] = "员工奖";
    draw->prizeGroups[0] = { "销售部", "市场部" };
    for (int k = 0; k < 6; ++k)
        draw->photoGroups[k] = k < 2 ? "销售部" : k == 2 ? "市场部" : "财务部";
    draw->photoStatus[1] = PhotoWithdrawn;
    draw->prizeWinners[0][0] = 4;
    draw->photoStatus[4] = PhotoWon;
    OperatorPage page = ReadOperatorPage(*draw, { { 4, 0, 0 } }, DrawnWinner { 4, 0, 0 }, "r.csv", 0);
    EXPECT_EQ(page.prize, "员工奖");
    EXPECT_EQ(page.slots, 2);
    EXPECT_EQ(page.slotsLeft, 1);
    EXPECT_EQ(page.pool, 4); // six, less the one withdrawn and the winner
    EXPECT_EQ(page.eligible, 2); // of them, the two of the prize's groups
    EXPECT_EQ(page.groups, "销售部、市场部");
    ASSERT_EQ(page.winners.size(), 1U);
    EXPECT_TRUE(page.winners[0].withdrawable);
    EXPECT_EQ(page.armed, 0);
    EXPECT_TRUE(page.recordSaved);
    EXPECT_EQ(page.record, "记录：已保存到 r.csv");

    // Lines the disk refused, and the winner withdrawn since: no longer listed.
    draw->photoStatus[4] = PhotoWithdrawn;
    draw->prizeWinners[0][0] = -1;
    page = ReadOperatorPage(*draw, { { 4, 0, 0 } }, std::nullopt, "r.csv", 2);
    EXPECT_TRUE(page.winners.empty());
    EXPECT_FALSE(page.recordSaved);
    EXPECT_EQ(page.record, "记录：2 行尚未写入 r.csv，正在重试");
}

TEST(OperatorPage, OneWinnerOfTwoPrizesIsAskedAboutRowByRow)
{
    // Repeated wins allowed: one person in both prizes' first slots.
    auto draw = LoadedEvent({ 1, 1 });
    draw->prizeWinners[0][0] = draw->prizeWinners[1][0] = 2;
    const std::vector<DrawnWinner> wins = { { 2, 0, 0, 1 }, { 2, 1, 0, 2 } };
    EXPECT_EQ(ReadOperatorPage(*draw, wins, wins[0], "r.csv", 0).armed, 1); // newest first
    EXPECT_EQ(ReadOperatorPage(*draw, wins, wins[1], "r.csv", 0).armed, 0);
}

TEST(OperatorView, FollowsTheDrawAndWithdrawsAWinnerWithTwoClicks)
{
    FirstWinner f;
    CVantorDlg& dlg = *f.loaded->dlg;
    CFakeHost& host = f.loaded->host;
    const int winner = f.winner;
    ASSERT_GE(winner, 0);
    const int presents = host.operatorPresents;
    EXPECT_GT(presents, 0);
    dlg.OnTimer(TimerFrame);
    EXPECT_EQ(host.operatorPresents, presents); // drawn again only when it changes
    EXPECT_EQ(ButtonFace(host, 0), Palette::PaleGold);

    // The first click asks; any key takes the question back; a click elsewhere too.
    const CRect button = OperatorWithdrawButtons(host.operatorView, 1)[0];
    const CPoint on = Centre(button);
    dlg.OnOperatorClick(on);
    EXPECT_EQ(ButtonFace(host, 0), RGB(200, 30, 30));
    dlg.OnKeyDown('X', 1, 0);
    dlg.OnTimer(TimerFrame);
    EXPECT_EQ(ButtonFace(host, 0), Palette::PaleGold);
    dlg.OnOperatorClick(on);
    dlg.OnOperatorClick({ 10, 10 });
    EXPECT_EQ(ButtonFace(host, 0), Palette::PaleGold);
    EXPECT_EQ(dlg.draw.prizeWinners[0][0], winner);

    // Two clicks on the same button: the slot empty, the person out of the pool, the record told.
    dlg.OnOperatorClick(on);
    dlg.OnOperatorClick(on);
    EXPECT_EQ(dlg.draw.prizeWinners[0][0], -1);
    EXPECT_EQ(dlg.draw.photoStatus[winner], PhotoWithdrawn);
    const ParsedRecord record = ParseResults(Record(dlg));
    ASSERT_EQ(record.lines.size(), 3U); // the opening, the win and its withdrawal
    EXPECT_TRUE(record.lines[2].withdrawn);
    EXPECT_EQ(record.lines[2].name, dlg.draw.photoNames[winner]);
}

TEST(OperatorView, NoWithdrawalWhileADrawRuns)
{
    FirstWinner f;
    CVantorDlg& dlg = *f.loaded->dlg;
    dlg.OnKeyDown(VK_SPACE, 1, 0); // the strip shows: the board's slots are out of reach
    dlg.OnTimer(TimerFrame);
    const CPoint on = Centre(OperatorWithdrawButtons(f.loaded->host.operatorView, 1)[0]);
    dlg.OnOperatorClick(on);
    dlg.OnOperatorClick(on);
    EXPECT_EQ(dlg.draw.prizeWinners[0][0], f.winner);
    EXPECT_NE(ButtonFace(f.loaded->host, 0), Palette::PaleGold);
}
