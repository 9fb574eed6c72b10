// The settings file: every line form operators write, in GBK as always, and in UTF-8 and UTF-16.
#include "assets/Settings.h"

#include "os/TextEncoding.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

std::string Gbk(const char* utf8) { return Utf8ToGbk(utf8); }

struct Expected {
    std::vector<std::pair<CString, int>> prizes;
    bool allowRepeat;
};

void ExpectSettings(const Settings& s, const Expected& e)
{
    ASSERT_EQ(s.prizes.size(), e.prizes.size());
    for (size_t i = 0; i < e.prizes.size(); ++i) {
        EXPECT_EQ(s.prizes[i].name, e.prizes[i].first) << "prize " << i;
        EXPECT_EQ(s.prizes[i].count, e.prizes[i].second) << "prize " << i;
    }
    EXPECT_EQ(s.allowRepeat, e.allowRepeat);
}

const char* const Example = "奖项=一等奖：1；二等奖:3; 三等奖 : 5 ;\n允许重复中奖=否\n";
const Expected ExampleResult { { { "一等奖", 1 }, { "二等奖", 3 }, { "三等奖", 5 } }, false };

} // namespace

TEST(ParseSettings, GbkLines)
{
    std::string eleven = "奖项=";
    for (int i = 0; i < 11; ++i)
        eleven += "P" + std::to_string(i) + ":1;";
    std::vector<std::pair<CString, int>> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back({ "P" + std::to_string(i), 1 });
    const struct {
        const char* name;
        std::string file;
        Expected expected;
    } cases[] = {
        { "example, LF", Gbk(Example), ExampleResult },
        { "example, CR LF", Gbk("奖项=一等奖：1；二等奖:3; 三等奖 : 5 ;\r\n允许重复中奖=是\r\n"),
            { ExampleResult.prizes, true } },
        // Lone CRs are removed, so the lines run together: the repeat value reaches the text's end.
        { "CR only, repeat line first", Gbk("允许重复中奖=是\r奖项=一等奖：1；二等奖:3; 三等奖 : 5 ;\r"),
            { ExampleResult.prizes, false } },
        { "CR only, example", Gbk("奖项=一等奖：1；二等奖:3; 三等奖 : 5 ;\r允许重复中奖=否\r"),
            ExampleResult },
        { "last entry without ;", Gbk("奖项=A:1;B:2;C:3"), { { { "A", 1 }, { "B", 2 } }, false } },
        { "empty entry ends the list", Gbk("奖项=A:1;;B:2;"), { { { "A", 1 } }, false } },
        { "nothing before the colon", Gbk("奖项=:4;B:2;"), { {}, false } },
        { "spaces around", Gbk("奖项= 特等奖 : 2 ;"), { { { "特等奖", 2 } }, false } },
        { "counts read as atoi", Gbk("奖项=A:0;B:-3;C:x;D:2人;"),
            { { { "A", 1 }, { "B", 1 }, { "C", 1 }, { "D", 2 } }, false } },
        { "huge counts are capped", Gbk("奖项=A:99999999999999;B:20000;"),
            { { { "A", MaxPrizeSlots }, { "B", MaxPrizeSlots } }, false } },
        { "eleven entries", Gbk(eleven.c_str()), { ten, false } },
        { "key inside a word", Gbk("奖项设置=A:1;"), { { { "A", 1 } }, false } },
        { "comment with the key first", Gbk("# 奖项 below\n奖项=A:1;\n"), { {}, false } },
        { "spaced repeat", Gbk("允许重复中奖 = 是"), { {}, true } },
        { "是的", Gbk("允许重复中奖=是的"), { {}, false } },
        { "full-width space", Gbk("允许重复中奖=　是"), { {}, false } },
        { "full-width colon is no =", Gbk("允许重复中奖：是"), { {}, false } },
        { "Ctrl-Z ends the text", Gbk("奖项=A:1;\x1A") + Gbk("B:2;"), { { { "A", 1 } }, false } },
        { "NUL ends the text", Gbk("奖项=A:1;") + std::string(1, '\0') + "B:2;", { { { "A", 1 } }, false } },
        { "beyond 4095 bytes", std::string(4090, ' ') + Gbk("奖项=A:1;"), { {}, false } },
        { "a file cut one byte short: a lone lead byte", Gbk("奖项=A:1;B:2;") + "\x81",
            { { { "A", 1 }, { "B", 2 } }, false } },
        { "a lone lead byte before the line end", Gbk("奖项=A:1;") + "\x81\n" + Gbk("允许重复中奖=是"),
            { { { "A", 1 } }, true } },
        { "CR LF pairs count once",
            std::string(2040, '\r') + std::string(1, '\n') + std::string(2040, ' ') + "\r\n"
                + Gbk("奖项=A:1;\r\n"),
            { { { "A", 1 } }, false } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSettings(ParseSettings(c.file), c.expected);
    }
}

TEST(ParseSettings, MatchesOnlyAtCharacterBoundaries)
{
    // 0xA3 0xBA is "：". Here 0xB0 0xA3 is one character and 0xBA 0xBA another, so no "：" stands
    // in the text, and ";" and ":" are not found inside the double-byte pairs either.
    std::string line = Gbk("奖项=X") + "\xB0\xA3\xBA\xBA" + ":2;";
    Settings s = ParseSettings(line);
    ASSERT_EQ(s.prizes.size(), 1u);
    EXPECT_EQ(s.prizes[0].count, 2);
    EXPECT_EQ(s.prizes[0].name, GbkToUtf8("X\xB0\xA3\xBA\xBA"));
    // Invalid GBK bytes do not break the reading.
    s = ParseSettings(Gbk("奖项=") + "\xFF\x80:3;");
    ASSERT_EQ(s.prizes.size(), 1u);
    EXPECT_EQ(s.prizes[0].count, 3);
    // A lead byte whose next byte cannot follow it stands alone, as a replacement character, and
    // takes nothing after it with it.
    s = ParseSettings(Gbk("奖项=X") + "\x81:4;");
    ASSERT_EQ(s.prizes.size(), 1u);
    EXPECT_EQ(s.prizes[0].name, "X\xEF\xBF\xBD");
    EXPECT_EQ(s.prizes[0].count, 4);
}

namespace {

std::string Utf8ToUtf16Le(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        unsigned cp = len == 1 ? c : c & (0xFF >> (len + 1));
        for (size_t k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += static_cast<char>(cp & 0xFF);
        out += static_cast<char>(cp >> 8);
        i += len;
    }
    return out;
}

} // namespace

TEST(ParseSettings, UnicodeFilesReadByTheSameRules)
{
    const std::string utf8 = Example;
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        { "UTF-8", utf8 },
        { "UTF-8 with BOM", "\xEF\xBB\xBF" + utf8 },
        { "UTF-16 LE with BOM", "\xFF\xFE" + Utf8ToUtf16Le(utf8) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSettings(ParseSettings(c.file), ExampleResult);
    }
}

TEST(ParseSettings, WinnersAPressAreWrittenAsThePrizeListIs)
{
    const struct {
        const char* name;
        std::string file;
        std::vector<std::pair<CString, int>> perPress;
        const char* note; // "" for none
    } cases[] = {
        { "GBK, full-width marks", Gbk("奖项=三等奖:30;四等奖:50;\n每次抽取=三等奖：10；四等奖:20;\n"),
            { { "三等奖", 10 }, { "四等奖", 20 } }, "" },
        { "UTF-8, before the prize line", "每次抽取=三等奖:5;\n奖项=三等奖:30;\n", { { "三等奖", 5 } }, "" },
        { "no line: one at a time", Gbk("奖项=三等奖:30;\n"), {}, "" },
        { "a count below 1 draws one", Gbk("奖项=A:3;\n每次抽取=A:0;\n"), { { "A", 1 } },
            "the count is read as 1" },
        { "a broken entry ends the line", Gbk("奖项=A:3;\n每次抽取=A:2;B 3\n"), { { "A", 2 } },
            "the line \"每次抽取\" is read only up to here" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Settings s = ParseSettings(c.file);
        ASSERT_EQ(s.perPress.size(), c.perPress.size());
        for (size_t i = 0; i < c.perPress.size(); ++i) {
            EXPECT_EQ(s.perPress[i].name, c.perPress[i].first);
            EXPECT_EQ(s.perPress[i].count, c.perPress[i].second);
        }
        EXPECT_EQ(s.prizes.empty(), false);
        const bool noted = std::any_of(s.notes.begin(), s.notes.end(),
            [&](const CString& note) { return *c.note && note.find(c.note) != CString::npos; });
        EXPECT_EQ(noted, *c.note != 0) << ::testing::PrintToString(s.notes);
    }
}

TEST(ReadSettings, FillsThePrizeTableAndLaysOutTheBoard)
{
    CTestEvent event;
    event.WriteSettings(Gbk(Example));
    CFakeHost host;
    CVantorDlg dlg(host);
    ASSERT_TRUE(dlg.OnInitDialog());
    ASSERT_EQ(dlg.draw.prizeCount, 3);
    EXPECT_EQ(dlg.draw.prizeNames[2], "三等奖");
    EXPECT_EQ(dlg.draw.prizeSlots[1], 3);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(dlg.draw.prizeWinners[1][j], -1);
    EXPECT_EQ(dlg.draw.currentPrize, 0);
    EXPECT_EQ(dlg.draw.currentPrizeName, "一等奖");
    EXPECT_EQ(dlg.draw.boardRowHeight, 273);
    EXPECT_FALSE(dlg.draw.allowRepeat);
}

TEST(ReadSettings, NoFileMeansNoPrizesAndNoMessage)
{
    CTestEvent event;
    CFakeHost host;
    CVantorDlg dlg(host);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.draw.prizeCount, 0);
    EXPECT_EQ(dlg.draw.currentPrize, -1);
    EXPECT_TRUE(dlg.draw.currentPrizeName.empty());
    EXPECT_FALSE(dlg.draw.allowRepeat);
    EXPECT_EQ(dlg.draw.prizeWinners[0], nullptr);
    EXPECT_TRUE(host.boxes.empty());
}

// What the reading passed over, said so that a rehearsal can warn about it; the prizes read stay
// exactly as the draw reads them.
TEST(ParseSettings, NotesWhatItPassedOver)
{
    std::string eleven = "奖项=";
    for (int i = 0; i < 11; ++i)
        eleven += "P" + std::to_string(i) + ":1;";
    const struct {
        std::string text;
        size_t prizes;
        const char* note; // a part of the one note expected; null for none
    } cases[] = {
        { Example, 3, nullptr },
        { "奖项=A:1;B:2;C:3\n", 2, "\"C:3\" is not read" },
        { "奖项=A:1;;B:2;\n", 1, "\";B:2;\" is not read" },
        { "奖项=A:0;B:1;\n", 2, "\"A:0\": the count is read as 1" },
        { "奖项=A:x;\n", 1, "\"A:x\": the count is read as 1" },
        { "奖项=A:20000;\n", 1, "the count is read as 10000" },
        { "奖项=A:12x;\n", 1, "\"A:12x\": the count is read as 12 (only its digits count)" },
        { eleven + "\n", 10, "prizes beyond the tenth are dropped: \"P10:1;\"" },
        { "奖项＝A:1;\n", 0, "\"奖项\" has no \"=\" (its \"＝\" is full-width)" },
        { "奖项 A:1;\n", 0, "\"奖项\" has no \"=\": it is not read" },
        { "允许重复中奖=是\n", 0, "no line \"奖项=...\"" },
        { "奖项=A:1;\n允许重复中奖=yes\n", 1, "\"允许重复中奖=yes\" is read as 否" },
        { "奖项=A:1;\n允许重复中奖＝是\n", 1, "\"允许重复中奖\" has no \"=\" (its \"＝\" is full-width)" },
    };
    for (const auto& c : cases) {
        for (const bool gbk : { false, true }) {
            const Settings s = ParseSettings(gbk ? Gbk(c.text.c_str()) : c.text);
            EXPECT_EQ(s.prizes.size(), c.prizes) << c.text;
            if (!c.note) {
                EXPECT_TRUE(s.notes.empty()) << c.text << ": " << (s.notes.empty() ? "" : s.notes[0]);
                continue;
            }
            ASSERT_EQ(s.notes.size(), 1u) << c.text;
            EXPECT_NE(s.notes[0].find(c.note), std::string::npos)
                << c.text << " gbk " << gbk << ": " << s.notes[0];
        }
    }
}

// Text the reading never reaches is named, and still not read: the file reads as it always has.
TEST(ParseSettings, NamesTextItNeverReaches)
{
    const std::string prize = "奖项=A:1;\n", repeat = "允许重复中奖=是\n";
    const struct {
        const char* what;
        std::string bytes;
        const char* note;
    } cases[] = {
        { "after a NUL byte", prize + std::string(1, '\0') + repeat, "holds a NUL byte" },
        { "after a Ctrl-Z", prize + "\x1A" + repeat, "holds a Ctrl-Z" },
        { "past the read limit", prize + std::string(4100, ' ') + repeat,
            "longer than the 4095 characters read" },
        { "lines of two encodings", Gbk(prize.c_str()) + repeat, "mixes encodings" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Settings settings = ParseSettings(c.bytes);
        EXPECT_FALSE(settings.allowRepeat);
        EXPECT_TRUE(std::any_of(settings.notes.begin(), settings.notes.end(), [&](const CString& note) {
            return note.find(c.note) != CString::npos;
        })) << (settings.notes.empty() ? CString("no note") : settings.notes[0]);
    }
    EXPECT_TRUE(
        ParseSettings(prize + repeat + std::string(1, '\0') + "\n").notes.empty()); // nothing after it
}

TEST(ParseSettings, PrizeScopesAreReadAsThePrizeLineIs)
{
    const CString line
        = "奖项=一等奖:2;员工奖:5;\n抽奖范围=一等奖：销售部，市场部；员工奖:销售部、 研发部 ;\n";
    const std::vector<std::pair<CString, std::vector<CString>>> expected
        = { { "一等奖", { "销售部", "市场部" } }, { "员工奖", { "销售部", "研发部" } } };
    for (const std::string& bytes : { std::string(line), Utf8ToGbk(line), "\xEF\xBB\xBF" + line }) {
        const Settings settings = ParseSettings(bytes);
        std::vector<std::pair<CString, std::vector<CString>>> got;
        for (const SettingsScope& scope : settings.scopes)
            got.emplace_back(scope.prize, scope.groups);
        EXPECT_EQ(got, expected);
        EXPECT_TRUE(settings.notes.empty()) << settings.notes.front();
        DrawState table;
        SetPrizeTable(table, settings);
        EXPECT_EQ(table.prizeGroups[0], expected[0].second);
        EXPECT_EQ(table.prizeGroups[1], expected[1].second);
    }
    // What does not read as an entry is named, and the entries before it kept.
    const Settings broken = ParseSettings("奖项=一等奖:2;\n抽奖范围=一等奖:销售部;员工奖 销售部\n");
    ASSERT_EQ(broken.scopes.size(), 1U);
    ASSERT_EQ(broken.notes.size(), 1U);
    EXPECT_NE(broken.notes[0].find("员工奖 销售部"), CString::npos);
}
