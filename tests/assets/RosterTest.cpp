// The organiser's list: read as spreadsheets save it, and who takes part by it.
#include "assets/Roster.h"

#include "os/TextEncoding.h"

#include <gtest/gtest.h>

namespace {

std::string Utf16Le(const CString& utf8)
{
    // Every character here is in the basic plane: three bytes of UTF-8 at most.
    std::string out = "\xFF\xFE";
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        unsigned code = c;
        int more = 0;
        if (c >= 0xE0) {
            code = c & 0x0F;
            more = 2;
        } else if (c >= 0xC0) {
            code = c & 0x1F;
            more = 1;
        }
        for (++i; more-- > 0; ++i)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
        out += static_cast<char>(code & 0xFF);
        out += static_cast<char>(code >> 8);
    }
    return out;
}

std::vector<std::tuple<CString, CString, CString, bool>> Rows(const Roster& roster)
{
    std::vector<std::tuple<CString, CString, CString, bool>> rows;
    for (const RosterPerson& p : roster.people)
        rows.emplace_back(p.name, p.id, p.group, p.present);
    return rows;
}

} // namespace

TEST(ParseRoster, ReadsTheListAsSpreadsheetsSaveIt)
{
    const CString list
        = "工号,姓名,部门,到场,备注\r\n00123,张伟,销售部,是,\"有, 逗号\"\r\n00124,王芳,市场部,否,\r\n";
    const std::vector<std::tuple<CString, CString, CString, bool>> expected
        = { { "张伟", "00123", "销售部", true }, { "王芳", "00124", "市场部", false } };
    CString tabbed = list;
    for (char& c : tabbed)
        c = c == ',' ? '\t' : c;
    tabbed.replace(tabbed.find("\"有\t 逗号\""), 13, "\"有, 逗号\"");
    CString semicolons = list;
    for (char& c : semicolons)
        c = c == ',' ? ';' : c;
    semicolons.replace(semicolons.find("\"有; 逗号\""), 13, "\"有, 逗号\"");
    CString bareReturns = list;
    bareReturns.erase(std::remove(bareReturns.begin(), bareReturns.end(), '\n'), bareReturns.end());
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        { "UTF-8", list },
        { "UTF-8 with its mark", "\xEF\xBB\xBF" + list },
        { "GBK", Utf8ToGbk(list) },
        { "UTF-16 text with tabs", Utf16Le(tabbed) },
        { "semicolons", semicolons },
        { "carriage returns alone", bareReturns },
        { "English headers", "ID,Name,Group,Present\n00123,张伟,销售部,yes\n00124,王芳,市场部,NO\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CString error;
        const std::optional<Roster> roster = ParseRoster(c.bytes, false, error);
        ASSERT_TRUE(roster) << error;
        EXPECT_EQ(Rows(*roster), expected);
        EXPECT_TRUE(roster->remarks.empty());
    }
}

TEST(ParseRoster, ABrokenListHasAClearOutcome)
{
    CString error;
    EXPECT_FALSE(ParseRoster("工号,部门\n1,销售部\n", false, error));
    EXPECT_NE(error.find("姓名"), CString::npos);

    // A text file without a header is one name a line.
    std::optional<Roster> names = ParseRoster("张伟\r\n\r\n  王芳 \r\n李娜", true, error);
    ASSERT_TRUE(names);
    EXPECT_EQ(Rows(*names),
        (std::vector<std::tuple<CString, CString, CString, bool>> {
            { "张伟", "", "", true }, { "王芳", "", "", true }, { "李娜", "", "", true } }));
    EXPECT_EQ(names->people[2].line, 4);

    // A stray quote costs nobody the rows after it; a row without a name is told.
    const std::optional<Roster> stray
        = ParseRoster("姓名,部门\n\"张伟,销售部\n王芳,市场部\n,市场部\n李娜,\"多行\n备注\"\n", false, error);
    ASSERT_TRUE(stray);
    ASSERT_EQ(stray->people.size(), 3u);
    EXPECT_EQ(stray->people[1].name, "王芳");
    EXPECT_EQ(stray->people[1].line, 3);
    EXPECT_EQ(stray->people[2].name, "李娜");
    EXPECT_EQ(stray->people[2].group, "多行\n备注");
    ASSERT_EQ(stray->remarks.size(), 2u);
    EXPECT_EQ(stray->remarks[0].line, 2);
    EXPECT_EQ(stray->remarks[1].line, 4);

    // A row of ten thousand characters is one long name, nothing worse.
    const std::optional<Roster> wide = ParseRoster("姓名\n" + CString(10000, 'x') + "\n", false, error);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->people.at(0).name.size(), 10000u);

    // Past the most rows a list may have, the rest is not read, and the list says so.
    CString many = "姓名\n";
    for (size_t k = 0; k <= MostRosterRows; ++k)
        many += "a\n";
    const std::optional<Roster> full = ParseRoster(many, false, error);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->people.size(), MostRosterRows);
    ASSERT_EQ(full->remarks.size(), 1u);
    EXPECT_EQ(full->remarks[0].line, static_cast<int>(MostRosterRows) + 2);
}

TEST(CastRoster, EachPersonFindsTheirPhotoOrTakesPartWithTheirName)
{
    const std::vector<FoundPhoto> photos = {
        { "imgs/00007.jpg", "00007" },
        { "imgs/Li Na.JPG", "Li Na" },
        { "imgs/nobody.jpg", "nobody" },
        { "imgs/王芳.jpg", "王芳" },
        { "imgs/张伟.jpg", "张伟" },
    };
    CString error;
    const std::optional<Roster> roster
        = ParseRoster("姓名,工号,部门,照片,到场\n"
                      "王芳,1,销售部,,\n" // by her unique name
                      "张伟,2,销售部,,\n" // a name two share: no photo by name
                      "张伟,3,市场部,,\n"
                      "赵六,00007,市场部,,\n" // by ID
                      "李娜,5,市场部,li na.jpg,\n" // by the cell, letter case aside
                      "钱七,6,市场部,gone.jpg,\n" // the cell names no photo
                      "孙八,7,销售部,,否\n" // absent
                      "周九,2,销售部,,\n" // a second row for ID 2
                      "吴十,10,销售部,,\n" // twin of 吴十 in the same group
                      "吴十,11,销售部,,\n",
            false, error);
    ASSERT_TRUE(roster) << error;
    const Cast cast = CastRoster(*roster, photos);
    const std::vector<std::pair<CString, CString>> expected = {
        { "王芳", "imgs/王芳.jpg" },
        { "张伟（销售部）", "" },
        { "张伟（市场部）", "" },
        { "赵六", "imgs/00007.jpg" },
        { "李娜", "imgs/Li Na.JPG" },
        { "钱七", "" },
        { "吴十（10）", "" },
        { "吴十（11）", "" },
    };
    std::vector<std::pair<CString, CString>> got;
    for (const Entrant& e : cast.entrants)
        got.emplace_back(e.name, e.photo);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(cast.withPhoto, 3);
    EXPECT_EQ(cast.withoutPhoto, 5);
    EXPECT_EQ(cast.absent, 1);
    EXPECT_EQ(cast.unclaimed, (std::vector<CString> { "nobody.jpg", "张伟.jpg" }));
    ASSERT_EQ(cast.remarks.size(), 2u);
    EXPECT_EQ(cast.remarks[0].line, 7);
    EXPECT_FALSE(cast.remarks[0].error);
    EXPECT_EQ(cast.remarks[1].line, 9);
    EXPECT_TRUE(cast.remarks[1].error);
}

TEST(LimitCast, PeoplePastTheLimitAreLeftOutAndPhotosPastItBecomeNameCards)
{
    Cast listed;
    for (const char* who : { "A.jpg", "", "C.jpg", "D.jpg", "" })
        listed.entrants.push_back({ .name = who, .id = {}, .group = {}, .photo = who });
    struct Case {
        size_t photos, people;
        const char* photosKept; // the photos of those who take part, "-" for a name card
        int withPhoto, withoutPhoto;
        size_t remarks;
    };
    for (const Case& c : std::initializer_list<Case> {
             { 10, 10, "A.jpg - C.jpg D.jpg -", 3, 2, 0 },
             { 3, 5, "A.jpg - C.jpg D.jpg -", 3, 2, 0 },
             { 2, 5, "A.jpg - C.jpg - -", 2, 3, 1 },
             { 10, 3, "A.jpg - C.jpg", 2, 1, 1 },
             { 1, 3, "A.jpg - -", 1, 2, 2 },
             { 0, 2, "- -", 0, 2, 2 },
         }) {
        Cast cast = listed;
        LimitCast(cast, c.photos, c.people);
        CString kept;
        for (const Entrant& e : cast.entrants)
            kept += (kept.empty() ? "" : " ") + (e.photo.empty() ? CString("-") : e.photo);
        EXPECT_EQ(kept, c.photosKept) << c.photos << " photos, " << c.people << " people";
        EXPECT_EQ(cast.withPhoto, c.withPhoto) << c.photos << " photos, " << c.people << " people";
        EXPECT_EQ(cast.withoutPhoto, c.withoutPhoto) << c.photos << " photos, " << c.people << " people";
        EXPECT_EQ(cast.remarks.size(), c.remarks) << c.photos << " photos, " << c.people << " people";
    }
}

TEST(MatchEntrants, TheListReadAgainFindsEveryoneItHadAndNoOneTwice)
{
    // name as shown, ID, group, photo, name as listed
    const std::vector<Entrant> known = {
        { "王芳", "1", "销售部", "imgs/a.jpg", "王芳" },
        { "张伟（销售部）", "", "销售部", "", "张伟" },
        { "张伟（市场部）", "", "市场部", "", "张伟" },
        { "赵六", "", "", "imgs/zhao.jpg", "赵六" },
        { "李娜", "", "市场部", "", "李娜" },
    };
    const std::vector<Entrant> now = {
        { "周八", "9", "市场部", "", "周八" }, // new, with an ID
        { "王芳", "1", "市场部", "", "王芳" }, // her ID: another group and no photo are still her
        { "张伟", "", "市场部", "", "张伟" }, // the other 张伟 gone: his name reads otherwise now
        { "赵六", "", "", "imgs/zhao2.jpg", "赵六" }, // another photo, his name
        { "李娜", "", "市场部", "imgs/li.jpg", "李娜" }, // a photo added
        { "李娜", "", "市场部", "", "李娜" }, // a second row of her: someone new
        { "王芳", "11", "销售部", "imgs/a.jpg", "王芳" }, // another ID is another person
    };
    EXPECT_EQ(MatchEntrants(known, now), (std::vector<int> { -1, 0, 2, 3, 4, -1, -1 }));
    EXPECT_EQ(MatchEntrants({}, now), std::vector<int>(now.size(), -1));
}

TEST(ReadRoster, ReadsTheListsLibreOfficeSaves)
{
    // Saved by LibreOffice Calc from one sheet, the ID column formatted as text, as CSV with its
    // filter options: UTF-8 (44,34,76,1), GBK (44,34,61,1), "Unicode text" (9,34,65535,1) and
    // semicolons (59,34,76,1). Every text cell quoted, lines ended by LF. And as Excel 2007-365
    // from libreoffice.fods, a second sheet after it, the second name a formula.
    const std::vector<std::tuple<CString, CString, CString, bool>> expected
        = { { "王芳", "00123", "销售部", true }, { "张伟, Jr.", "00124", "市场部", false } };
    for (const char* file : { "libreoffice-utf8.csv", "libreoffice-gbk.csv", "libreoffice-unicode-text.csv",
             "libreoffice-semicolons.csv", "libreoffice.xlsx" }) {
        SCOPED_TRACE(file);
        CString error;
        const std::optional<Roster> roster = ReadRoster(CString("lists/") + file, error);
        ASSERT_TRUE(roster) << error;
        EXPECT_EQ(Rows(*roster), expected);
        ASSERT_EQ(roster->people.size(), 2u);
        EXPECT_EQ(roster->people[1].photo, "zw.jpg");
        EXPECT_TRUE(roster->remarks.empty());
    }
}
