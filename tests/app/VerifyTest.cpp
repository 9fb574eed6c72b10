// --verify over an evening drawn through the window: a crash, a resumed run and a withdrawal pass
// untouched; every kind of tampering with the record or the event is caught at its line.
#include "app/Verify.h"

#include "assets/ResultsRecord.h"
#include "tests/support/Fixtures.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

std::string FileText(const CString& path)
{
    std::vector<uint8_t> bytes;
    ReadFileBytes(path, bytes);
    return std::string(bytes.begin(), bytes.end());
}

struct Outcome {
    int status;
    std::string text;
};

Outcome Verify(const CTestEvent& event, const CString& record = {})
{
    RunOptions options;
    options.eventDir = event.Dir().Path();
    const CTempDir dir;
    const CString report = dir.Path() + "report.txt";
    std::FILE* out = std::fopen(report.c_str(), "wb");
    const int status = RunVerify(options, record, out);
    std::fclose(out);
    return { status, FileText(report) };
}

// The record's lines (its header first), each with its line end.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line;
    return text;
}

std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    const size_t at = text.find(what);
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

} // namespace

TEST(Verify, AnEveningAcrossACrashPassesAndEveryTamperingIsNamedAtItsLine)
{
    CTestEvent event;
    const std::string settings = "奖项=Grand:1;Second:3;\n";
    event.WriteSettings(settings);
    for (const char* name : { "王小明.jpg", "李雷.jpg", "韩梅梅.jpg", "林涛.jpg", "Jim.jpg", "Kate.jpg" })
        event.AddPhoto(name, SolidJpeg(40, 30, RGB(0, 150, 0)));
    RunOptions room;
    room.roomNumber = "20261231";
    {
        CLoadedDlg loaded(event, 640, 480, room);
        loaded.dlg->OnTimer(TimerFrame);
        DrawToTheStop(*loaded.dlg);
        BackToTheBoard(*loaded.dlg);
    } // the program ends with the grand prize drawn
    RunOptions resume;
    resume.resume = true;
    {
        CLoadedDlg loaded(event, 640, 480, resume);
        CVantorDlg& dlg = *loaded.dlg;
        dlg.OnTimer(TimerFrame);
        // The grand prize's winner is not in the room: withdrawn, and the slot drawn again.
        const CRect& slot = dlg.draw.prizeSlotRects[0][0];
        dlg.OnLButtonUp(0, { (slot.left + slot.right) / 2, (slot.top + slot.bottom) / 2 });
        dlg.OnKeyDown(VK_DELETE, 1, 0);
        dlg.OnKeyDown(VK_DELETE, 1, 0);
        for (int i = 0; i < 3; ++i) {
            DrawToTheStop(dlg);
            BackToTheBoard(dlg);
        }
    }
    const CString path = NewestRecord(event.Dir().Path() + "results/");
    const std::string genuine = FileText(path);
    // The header, run 1's opening and winner, run 2's opening, the withdrawal, three winners.
    const std::vector<std::string> lines = Lines(genuine);
    ASSERT_EQ(lines.size(), 8U) << genuine;
    ASSERT_NE(lines[4].find("撤销中奖"), std::string::npos) << genuine;
    const Outcome untouched = Verify(event);
    EXPECT_EQ(untouched.status, 0) << untouched.text;
    EXPECT_NE(untouched.text.find(": verified: 4 winners in 2 runs follow from the fingerprint "),
        std::string::npos)
        << untouched.text;
    EXPECT_NE(untouched.text.find(" and the number 20261231\n"), std::string::npos) << untouched.text;
    EXPECT_EQ(Verify(event, path).status, 0);

    const auto nameOf = [](const std::string& line) {
        const size_t at = line.find(",\"", line.find(",\"") + 2);
        return line.substr(at + 2, line.find('"', at + 2) - at - 2);
    };
    const std::string someone = nameOf(lines[6]);
    const struct {
        const char* what;
        std::function<std::string()> record; // the record's text
        std::function<void()> event, undo; // what is done to the event folder, and undone
        int line; // named as the first that does not follow; 0 for the record as a whole
        const char* said;
    } cases[] = {
        { "a name changed",
            [&] {
                return Joined({ lines[0], lines[1], lines[2], lines[3], lines[4], lines[5],
                    Replaced(lines[6], someone, "Boss"), lines[7] });
            },
            {}, {}, 7, "its hash does not follow" },
        { "a line removed",
            [&] {
                return Joined({ lines[0], lines[1], lines[2], lines[3], lines[4], lines[6], lines[7] });
            },
            {}, {}, 6, "its hash does not follow" },
        { "two lines swapped",
            [&] {
                return Joined(
                    { lines[0], lines[1], lines[2], lines[3], lines[4], lines[6], lines[5], lines[7] });
            },
            {}, {}, 6, "its hash does not follow" },
        { "a line added", [&] { return genuine + lines[7]; }, {}, {}, 9, "its hash does not follow" },
        { "a hash edited",
            [&] {
                std::string edited = lines[5];
                const size_t hash = edited.rfind(",\"") + 2;
                edited[hash] = edited[hash] == '0' ? '1' : '0';
                return Joined(
                    { lines[0], lines[1], lines[2], lines[3], lines[4], edited, lines[6], lines[7] });
            },
            {}, {}, 6, "its hash does not follow" },
        { "a line without its chain",
            [&] {
                // Its press, its numbers and its hash cut off: a line as older records wrote it.
                const std::string& last = lines[7];
                const size_t cut = last.rfind(',', last.rfind(',', last.rfind(',') - 1) - 1);
                return Joined({ lines[0], lines[1], lines[2], lines[3], lines[4], lines[5], lines[6],
                    last.substr(0, cut) + "\r\n" });
            },
            {}, {}, 8, "it has no hash" },
        { "a photo added", [&] { return genuine; },
            [&] { event.AddPhoto("Boss.jpg", SolidJpeg(40, 30, RGB(0, 150, 0))); },
            [&] { std::remove((event.Dir().Path() + "imgs/Boss.jpg").c_str()); }, 2,
            "participants were added or removed" },
        { "a prize renamed", [&] { return genuine; }, [&] { event.WriteSettings("奖项=Top:1;Second:3;\n"); },
            [&] { event.WriteSettings(settings); }, 2, "the prize \"Grand\" is not in setting.txt now" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        event.Dir().Write(path.substr(event.Dir().Path().size()), c.record());
        if (c.event)
            c.event();
        const Outcome outcome = Verify(event);
        EXPECT_EQ(outcome.status, 1) << outcome.text;
        EXPECT_NE(
            outcome.text.find(", line " + std::to_string(c.line) + ": does not follow: "), std::string::npos)
            << outcome.text;
        EXPECT_NE(outcome.text.find(c.said), std::string::npos) << outcome.text;
        if (c.undo)
            c.undo();
    }
    event.Dir().Write(path.substr(event.Dir().Path().size()), genuine);
    EXPECT_EQ(Verify(event).status, 0);
}
