// --verify over an evening drawn through the window: a crash, a resumed run and a withdrawal pass
// untouched; every kind of tampering with the record or the event is caught at its line.
#include "app/Verify.h"

#include "assets/ResultsRecord.h"
#include "os/Files.h"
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

// The lists the program keeps beside the record set aside (a record copied without them), and back.
void SetKeptListsAside(const CTestEvent& event, bool aside)
{
    const CString results = event.Dir().Path() + "results/";
    for (const std::string& name : FolderEntries(results)) {
        if (aside && name.starts_with("fingerprint-") && name.ends_with(".txt"))
            RenameOver(results + name, results + name + ".aside");
        if (!aside && name.ends_with(".txt.aside"))
            RenameOver(results + name, results + name.substr(0, name.size() - 6));
    }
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
    } // the program ends with the grand prize drawn...
    // ...and is killed as it writes the next winner: a line cut short, without its end.
    const CString first = NewestRecord(event.Dir().Path() + "results/");
    const std::string cut = "\"2026-12-31 19:40:00\",\"Second\",1,\"韩";
    event.Dir().Write(first.substr(event.Dir().Path().size()), FileText(first) + cut);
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
    // The header, run 1's opening and winner, the line cut short, run 2's opening, the withdrawal,
    // three winners.
    const std::vector<std::string> lines = Lines(genuine);
    ASSERT_EQ(lines.size(), 9U) << genuine;
    ASSERT_EQ(lines[3], cut + "\r\n");
    ASSERT_NE(lines[5].find("撤销中奖"), std::string::npos) << genuine;
    const Outcome untouched = Verify(event);
    EXPECT_EQ(untouched.status, 0) << untouched.text;
    EXPECT_NE(untouched.text.find(": verified: 4 winners in 2 runs follow from the fingerprint "),
        std::string::npos)
        << untouched.text;
    EXPECT_NE(untouched.text.find(" and the number 20261231\n"), std::string::npos) << untouched.text;
    EXPECT_EQ(Verify(event, path).status, 0);

    // The record with its lines in another order, some left out, some changed.
    const auto record
        = [&](const std::vector<size_t>& order, size_t changed = 0, const std::string& to = {}) {
              std::string text;
              for (const size_t k : order)
                  text += k == changed && !to.empty() ? to : lines[k];
              return text;
          };
    const auto nameOf = [](const std::string& line) {
        const size_t at = line.find(",\"", line.find(",\"") + 2);
        return line.substr(at + 2, line.find('"', at + 2) - at - 2);
    };
    std::string hashEdited = lines[6];
    // The hash is the third quoted field from the end, before the ID and the group.
    const size_t hash = hashEdited.rfind(",\"", hashEdited.rfind(",\"", hashEdited.rfind(",\"") - 1) - 1) + 2;
    hashEdited[hash] = hashEdited[hash] == '0' ? '1' : '0';
    // The last line's press, numbers and hash cut off, and the ID and group after them: a line as
    // older records wrote it.
    const std::string& last = lines[8];
    size_t chainStart = last.size();
    for (int field = 0; field < 5; ++field)
        chainStart = last.rfind(',', chainStart - 1);
    const std::string unchained = last.substr(0, chainStart) + "\r\n";
    const struct {
        const char* what;
        std::string record; // the record's text
        std::function<void()> event, undo; // what is done to the event folder, and undone
        int line; // named as the first that does not follow
        const char* said;
    } cases[] = {
        { "a name changed",
            record({ 0, 1, 2, 3, 4, 5, 6, 7, 8 }, 7, Replaced(lines[7], nameOf(lines[7]), "Boss")), {}, {}, 8,
            "its hash does not follow" },
        { "a line removed", record({ 0, 1, 2, 3, 4, 5, 7, 8 }), {}, {}, 7, "its hash does not follow" },
        { "two lines swapped", record({ 0, 1, 2, 3, 4, 5, 7, 6, 8 }), {}, {}, 7, "its hash does not follow" },
        { "a line added", genuine + lines[8], {}, {}, 10, "its hash does not follow" },
        { "a line of nonsense added", record({ 0, 1, 2, 3, 4, 5, 6, 7, 8 }, 8, lines[8] + "x\r\n"), {}, {},
            10, "damaged" },
        { "a hash edited", record({ 0, 1, 2, 3, 4, 5, 6, 7, 8 }, 6, hashEdited), {}, {}, 7,
            "its hash does not follow" },
        { "a line without its chain", record({ 0, 1, 2, 3, 4, 5, 6, 7, 8 }, 8, unchained), {}, {}, 9,
            "it has no hash" },
        { "a photo added", genuine, [&] { event.AddPhoto("Boss.jpg", SolidJpeg(40, 30, RGB(0, 150, 0))); },
            [&] { std::remove((event.Dir().Path() + "imgs/Boss.jpg").c_str()); }, 2,
            "participants were added or removed" },
        { "a prize renamed", genuine, [&] { event.WriteSettings("奖项=Top:1;Second:3;\n"); },
            [&] { event.WriteSettings(settings); }, 2, "the prize \"Grand\" is not in setting.txt now" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        event.Dir().Write(path.substr(event.Dir().Path().size()), c.record);
        SetKeptListsAside(event, true);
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
        SetKeptListsAside(event, false);
    }
    event.Dir().Write(path.substr(event.Dir().Path().size()), genuine);
    EXPECT_EQ(Verify(event).status, 0);

    // With the lists the program kept beside the record, an event changed since still verifies
    // against them, and says so.
    event.AddPhoto("Boss.jpg", SolidJpeg(40, 30, RGB(0, 150, 0)));
    const Outcome changed = Verify(event);
    EXPECT_EQ(changed.status, 0) << changed.text;
    EXPECT_NE(
        changed.text.find("2 of its runs were checked against the list kept beside it"), std::string::npos)
        << changed.text;
}
