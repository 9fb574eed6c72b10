// The operator's view: the page read from the draw, laid out on a grid of the window's height, and
// drawn in the palette of the program's own boxes.
#include "app/OperatorView.h"

#include "app/AboutDlg.h"
#include "assets/Fingerprint.h"
#include "gfx/Palette.h"
#include "gfx/Text.h"

#include <algorithm>
#include <cmath>

namespace {

// The page is 16 lines high, whatever the window's size.
constexpr int PageLines = 16;
constexpr int FirstWinnerLine = 8;

// A window 1080 pixels high has lines of 67. The floor of 12 holds below a height of 192, where
// the grid runs past the bottom edge instead of shrinking further.
int Line(CSize size) { return std::max(12, size.cy / PageLines); }
int Margin(CSize size) { return std::max(8, Line(size) / 2); }

// Text from (x, y), cut at `right` so that a long name never runs under a button.
void Text(CCanvas& dc, int size, const CString& text, int x, int y, int right, COLORREF colour)
{
    // With no room left there is nothing to draw, and a negative width would make cairo clip to
    // the area left of x instead of to an empty one.
    if (text.empty() || right <= x)
        return;
    cairo_t* cr = dc.Context();
    // A cairo clip can only be narrowed, so the state is saved here and restored below; otherwise
    // this cut would stay in force for whatever is drawn next.
    cairo_save(cr);
    // Twice the font size leaves room below for descenders: the right edge is the one meant to
    // cut.
    cairo_rectangle(cr, x, y, right - x, size * 2);
    cairo_clip(cr);
    DrawText(dc, UiFont(size), text, x, y, colour);
    cairo_restore(cr);
}

// Text centred vertically in a line from `top`.
void LineText(
    CCanvas& dc, CSize page, int top, int size, const CString& text, int x, int right, COLORREF colour)
{
    // An empty text is measured as a space, so that the layout has a line to take its height from.
    const int height = CTextLayout(UiFont(size), text.empty() ? CString(" ") : text).Height();
    Text(dc, size, text, x, top + (Line(page) - height) / 2, right, colour);
}

// A panel of the palette: a gold border round the face.
void Panel(CCanvas& dc, const CRect& r, COLORREF border, COLORREF face)
{
    // The border is no outline: the whole rectangle is filled in its colour and the face laid over
    // it, a sixteenth of the height further in and at least one pixel.
    dc.FillSolidRect(r, border);
    const int b = std::max(1, r.Height() / 16);
    dc.FillSolidRect(r.left + b, r.top + b, r.Width() - 2 * b, r.Height() - 2 * b, face);
}

CString Count(int n) { return std::to_string(n) + " 人"; }

// The key that moves the draw on from where it stands, and what it does.
void NextStep(const DrawState& draw, OperatorPage& page)
{
    const CString next = "空格（遥控器“下一页”）";
    // Tested before the stage, because the key that brings the picture back does nothing else:
    // naming the stage's key here would promise a step that does not happen.
    if (draw.blanked) {
        page.key = "任意键";
        page.action = "恢复画面（此键不作他用）";
        return;
    }
    // Acquire pairs with the loader's release store of StageBoard. Stages that set no key leave
    // page.key empty, which the page shows as no key being needed.
    switch (draw.stage.load(std::memory_order_acquire)) {
    case StageScan:
    case StageLoad:
        page.action = "正在载入照片……";
        break;
    case StageBoard:
        // A number being typed comes before the draw's own step until it is set or a stop has been
        // pressed. While it is incomplete no key is named, only what to do about it.
        if (!draw.roomNumber.empty() && !draw.roomNumberSet && draw.stopPresses == 0) {
            if (IsRoomNumber(draw.roomNumber)) {
                page.key = "回车";
                page.action = "采用现场数字 " + draw.roomNumber + "，定下抽奖种子";
            } else {
                page.action = "现场数字位数不够：继续输入，或按 Delete 删去一位";
            }
        } else if (draw.stripTotal <= 0) {
            page.action = "奖池里已没有人，无法再抽";
        } else {
            page.key = next;
            page.action = draw.currentPrize >= 0 ? "显示滚动条，准备抽取“" + draw.currentPrizeName + "”"
                                                 : "显示滚动条（奖项已全部抽完，加抽不占奖位）";
        }
        break;
    case StageReady:
        page.key = next;
        page.action = "开始滚动";
        break;
    case StageAccelerate:
        page.action = "正在加速，全速后可停止";
        break;
    case StageFullSpeed:
        page.key = next;
        page.action = "停止，抽出中奖者";
        break;
    case StageDecelerate:
        page.action = "正在减速，等待停下";
        break;
    case StageReveal:
        page.key = next;
        page.action = "中奖者放入奖位，回到奖项板";
        break;
    default:
        break;
    }
}

} // namespace

OperatorPage ReadOperatorPage(const DrawState& draw, const std::vector<DrawnWinner>& wins,
    const std::optional<DrawnWinner>& armed, const CString& recordName, size_t pendingLines)
{
    OperatorPage page;
    const int prize = draw.currentPrize;
    // Outside this range, as with -1 once the prizes are used up, page.prize stays empty, and
    // DrawOperatorPage takes that to mean every prize is drawn.
    if (prize >= 0 && prize < draw.prizeCount) {
        page.prize = draw.prizeNames[prize];
        page.slots = draw.prizeSlots[prize];
        for (int j = 0; j < page.slots; ++j)
            page.slotsLeft += draw.prizeWinners[prize][j] < 0 ? 1 : 0;
        for (const CString& group : draw.prizeGroups[prize])
            page.groups += (page.groups.empty() ? "" : "、") + group;
        // Moving from -1 to 0 switches the counting below on. A prize without groups keeps -1, and
        // its line is left off the page.
        if (!draw.prizeGroups[prize].empty())
            page.eligible = 0;
    }
    for (int k = 0; k < draw.thumbCount; ++k) {
        // Winners no longer in the pool, withdrawn people and indices without a thumbnail count
        // neither for the pool nor as eligible.
        if (!draw.thumbs[k] || draw.photoStatus[k] != PhotoInPool)
            continue;
        ++page.pool;
        if (page.eligible >= 0 && draw.MayWin(k, prize))
            ++page.eligible;
    }
    NextStep(draw, page);
    const bool onBoard = draw.stage.load(std::memory_order_acquire) == StageBoard;
    // Runs backwards for newest first. Wins skipped below take no row, so older ones move up: of
    // eight wins with two withdrawn, five are still listed.
    for (auto it = wins.rbegin(); it != wins.rend() && page.winners.size() < OperatorWinnerRows; ++it) {
        const DrawnWinner& won = *it;
        if (won.photo < 0 || won.photo >= draw.thumbCount || draw.photoStatus[won.photo] == PhotoWithdrawn)
            continue;
        // A win beyond the prizes has no slot to look up; the ranges are checked before
        // prizeWinners is indexed with them.
        const bool hasSlot = won.prize >= 0 && won.prize < draw.prizeCount && won.slot >= 0
            && won.slot < draw.prizeSlots[won.prize];
        // A winner the reveal shows has no slot yet; one whose slot went to another is not listed.
        const int holder = hasSlot ? draw.prizeWinners[won.prize][won.slot] : -1;
        if (holder >= 0 && holder != won.photo)
            continue;
        // Taken before the push, so the size is the index this row is about to get. If the armed
        // win was skipped above, armed stays -1 and no row asks for confirmation.
        if (armed && won == *armed)
            page.armed = static_cast<int>(page.winners.size());
        // won.photo is at least 0 here, so a holder of -1 never matches: a winner still in the
        // reveal, or one without a slot, cannot be withdrawn.
        page.winners.push_back({ won, draw.photoNames[won.photo],
            won.prize >= 0 && won.prize < draw.prizeCount ? draw.prizeNames[won.prize] : CString("加抽"),
            onBoard && holder == won.photo });
    }
    page.recordSaved = pendingLines == 0;
    page.record = recordName.empty() ? CString("记录：没有记录文件")
        : page.recordSaved
        ? "记录：已保存到 " + recordName
        : "记录：" + std::to_string(pendingLines) + " 行尚未写入 " + recordName + "，正在重试";
    page.volume = draw.sound.volume;
    page.muted = draw.sound.muted;
    return page;
}

std::vector<CRect> OperatorWithdrawButtons(CSize size, size_t rows)
{
    // Works on the same grid as DrawOperatorPage, which paints its buttons from these rectangles;
    // a change to where rows stand belongs in both. At 1920 x 1080 the line is 67 and the margin
    // 33, so the first button runs from (1552, 543) to (1887, 596).
    const int line = Line(size), margin = Margin(size);
    // The cap of a third of the page leaves a narrow window room for the names.
    const int width = std::min(line * 5, size.cx / 3), height = line * 4 / 5;
    std::vector<CRect> buttons;
    for (size_t i = 0; i < rows; ++i) {
        const int top = (FirstWinnerLine + static_cast<int>(i)) * line + (line - height) / 2;
        buttons.push_back({ size.cx - margin - width, top, size.cx - margin, top + height });
    }
    return buttons;
}

void DrawOperatorPage(CCanvas& dc, const OperatorPage& page)
{
    const CSize size { dc.Width(), dc.Height() };
    const int line = Line(size), margin = Margin(size), right = size.cx - margin;
    const int text = line * 11 / 20, large = line * 4 / 5;
    dc.FillSolidRect(0, 0, size.cx, size.cy, Palette::DarkRed);

    // The prize, large, with its slots.
    if (page.prize.empty()) {
        LineText(dc, size, line / 2, large, "奖项已全部抽完", margin, right, Palette::PaleGold);
    } else {
        const CString slots
            = "剩 " + std::to_string(page.slotsLeft) + " / " + std::to_string(page.slots) + " 个名额";
        // Measured first, because the prize's name is cut one margin before the slots begin.
        const int slotsWidth = CTextLayout(UiFont(text), slots).Width();
        LineText(dc, size, line / 2, large, "正在抽取“" + page.prize + "”", margin,
            right - slotsWidth - margin, Palette::PaleGold);
        LineText(dc, size, line / 2, text, slots, right - slotsWidth, right, Palette::Cream);
    }
    // The pool, and those the prize's groups allow.
    LineText(dc, size, 2 * line, text, "奖池：" + Count(page.pool), margin, right, Palette::Cream);
    // Without this line its place stays blank; the lines below keep their fixed positions.
    if (page.eligible >= 0)
        LineText(dc, size, 3 * line, text,
            "可中此奖：" + Count(page.eligible) + "（抽奖范围：" + page.groups + "）", margin, right,
            Palette::Cream);

    // The next key, on a panel of its own.
    const CRect next { margin, 4 * line + line / 4, right, 6 * line + line / 4 };
    Panel(dc, next, Palette::Gold, Palette::DeepRed);
    const int inset = margin;
    LineText(dc, size, next.top + line / 8, text, page.key.empty() ? "现在无需按键" : "下一步按：" + page.key,
        next.left + inset, next.right - inset, Palette::PaleGold);
    LineText(dc, size, next.top + line - line / 8, text, page.action, next.left + inset, next.right - inset,
        Palette::Cream);

    // The last winners, each with its withdraw button.
    LineText(dc, size, (FirstWinnerLine - 1) * line, text,
        page.winners.empty() ? "暂无中奖者" : "最近中奖（点“撤销”再点“确认撤销”即撤销，其他键或点别处取消）",
        margin, right, Palette::PaleGold);
    // One rectangle for each row, so buttons[i] belongs to winners[i] throughout the loop.
    const std::vector<CRect> buttons = OperatorWithdrawButtons(size, page.winners.size());
    for (size_t i = 0; i < page.winners.size(); ++i) {
        const OperatorWinner& row = page.winners[i];
        const int top = (FirstWinnerLine + static_cast<int>(i)) * line;
        if (i % 2 == 0)
            dc.FillSolidRect(margin, top, size.cx - 2 * margin, line, Palette::DeepRed);
        LineText(dc, size, top, text, row.prize + "　" + row.name, margin + margin / 2,
            buttons[i].left - margin, Palette::Cream);
        const bool armed = page.armed == static_cast<int>(i);
        // A row that cannot be withdrawn gets the page's own background as its face, so its button
        // looks flat; this is tested before armed.
        const COLORREF face = !row.withdrawable ? Palette::DarkRed
            : armed                             ? RGB(200, 30, 30)
                                                : Palette::PaleGold;
        Panel(dc, buttons[i], row.withdrawable ? Palette::Gold : Palette::DeepRed, face);
        const CString label = armed ? "确认撤销" : "撤销";
        const CTextLayout layout(UiFont(text), label);
        Text(dc, text, label, buttons[i].left + (buttons[i].Width() - layout.Width()) / 2,
            buttons[i].top + (buttons[i].Height() - layout.Height()) / 2, buttons[i].right,
            !row.withdrawable ? Palette::Gold
                : armed       ? Palette::Cream
                              : Palette::Ink);
    }

    // The record and the volume at the foot.
    const int foot = size.cy - line - margin / 2;
    const CString volume = page.muted ? "音量：静音" : "音量：" + std::to_string(page.volume) + "%";
    // As with the slots above, the volume is measured first, so that a long record name is cut
    // before reaching it.
    const int volumeWidth = CTextLayout(UiFont(text), volume).Width();
    LineText(dc, size, foot, text, page.record, margin, right - volumeWidth - margin,
        page.recordSaved ? Palette::Cream : Palette::PaleGold);
    LineText(dc, size, foot, text, volume, right - volumeWidth, right, Palette::Cream);
}
