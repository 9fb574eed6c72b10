// Excel's workbooks: the first sheet's cells as text, and damaged workbooks refused with a reason.
#include "assets/Workbook.h"

#include "assets/Roster.h"
#include "tests/support/Zip.h"

#include <gtest/gtest.h>

namespace {

// Builds small workbooks in memory as zip parts and checks what ReadFirstSheet and
// ParseWorkbookRoster make of them. The constants form a chain: Rels leads to Book, Book names its
// sheets by relationship id, and BookRels turns those ids into part names. Workbook joins them
// around the one sheet under test, Zip packs the parts, and ReadCells gathers the rows handed to
// the callback so that tests compare plain values. Ids and part names must agree across the
// constants, or a test would fail on a broken link and not on the case it is about.
const std::string Rels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>)";

// Two sheets, the first in the tab order stored as sheet2.xml.
const std::string Book = R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="名单" sheetId="2" r:id="rId7"/><sheet name="奖品" sheetId="1" r:id="rId1"/></sheets></workbook>)";

// Both forms of target are here on purpose: rId1's is relative to xl/, while rId7's starts with a
// slash and counts from the package's root. Book lists rId7 first, so the first sheet is
// sheet2.xml, although sheet1.xml comes first by name and by id.
const std::string BookRels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>)";

// A plain string, one in two runs, and one with the phonetic guide a Japanese edition adds.
const std::string Strings = R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<si><t>姓名</t></si><si><r><t>张</t></r><r><rPr><b/></rPr><t xml:space="preserve">伟 </t></r></si>
<si><t>山田</t><rPh sb="0" eb="2"><t>ヤマダ</t></rPh></si></sst>)";

// The rows go in as raw XML without escaping, so a caller writes &amp; itself, and can also pass
// markup that is broken on purpose.
std::string Sheet(const std::string& rows)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
        + rows + "</sheetData></worksheet>";
}

// The sheet under test goes in as sheet2.xml, the first tab. sheet1.xml holds a lone 9, which
// would show up in the results if the reader chose a sheet by its file name. Keep sheet2.xml last
// in the list: the missing-sheet case removes it with pop_back.
ZipParts Workbook(const std::string& firstSheet)
{
    return { { "_rels/.rels", Rels }, { "xl/workbook.xml", Book }, { "xl/_rels/workbook.xml.rels", BookRels },
        { "xl/sharedStrings.xml", Strings },
        { "xl/worksheets/sheet1.xml", Sheet(R"(<row r="1"><c r="A1"><v>9</v></c></row>)") },
        { "xl/worksheets/sheet2.xml", firstSheet } };
}

using Cells = std::vector<std::vector<std::pair<int, CString>>>;

// Expects the read to succeed and returns each row as pairs of zero-based column and text, so B1
// holding 5 becomes { 1, "5" }. Row numbers are gathered only when the caller passes a vector for
// them.
Cells ReadCells(const std::string& bytes, std::vector<int>* numbers = nullptr)
{
    Cells rows;
    CString error;
    EXPECT_TRUE(ReadFirstSheet(
        bytes,
        [&](SheetRow&& row) {
            if (numbers)
                numbers->push_back(row.number);
            rows.emplace_back();
            for (const SheetCell& cell : row.cells)
                rows.back().emplace_back(cell.column, cell.text);
            // True asks for the next row; false would end the reading early.
            return true;
        },
        error))
        << error;
    return rows;
}

} // namespace

TEST(ReadFirstSheet, GivesEachKindOfCellAsItsText)
{
    // Cells left out of the expected list must not be reported at all, not even as empty text: B1
    // in the formula case has a formula but no stored value, so only column 0 remains. In the
    // column case XFD is the last allowed, number 16384, so XFE is one too far, and the ten Zs
    // make a number far beyond 32 bits.
    const struct {
        const char* what;
        std::string row;
        std::vector<std::pair<int, CString>> cells;
    } cases[] = {
        { "shared strings, runs joined, phonetic guides left out",
            R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c></row>)",
            { { 0, "姓名" }, { 1, "张伟 " }, { 2, "山田" } } },
        { "an inline string", R"(<row r="1"><c r="B1" t="inlineStr"><is><t>王芳</t></is></c></row>)",
            { { 1, "王芳" } } },
        { "numbers as stored", R"(<row r="1"><c r="A1"><v>123</v></c><c r="B1" t="n"><v>1.5</v></c></row>)",
            { { 0, "123" }, { 1, "1.5" } } },
        { "a formula's last value, never evaluated",
            R"(<row r="1"><c r="A1" t="str"><f>A2&amp;"x"</f><v>李娜</v></c><c r="B1"><f>1+1</f></c></row>)",
            { { 0, "李娜" } } },
        { "truth values and errors",
            R"(<row r="1"><c r="A1" t="b"><v>0</v></c><c r="B1" t="e"><v>#N/A</v></c></row>)",
            { { 0, "0" }, { 1, "#N/A" } } },
        { "cells without references follow each other",
            R"(<row><c r="C1"><v>1</v></c><c><v>2</v></c><c t="inlineStr"><is><t>3</t></is></c></row>)",
            { { 2, "1" }, { 3, "2" }, { 4, "3" } } },
        { "a shared string out of range is empty",
            R"(<row r="1"><c r="A1" t="s"><v>99</v></c><c r="B1" t="s"><v>-1</v></c></row>)", {} },
        { "a column past Excel's last, or back over one, is left out",
            R"(<row r="1"><c r="B1"><v>1</v></c><c r="A1"><v>2</v></c><c r="XFE1"><v>3</v></c><c r="ZZZZZZZZZZ1"><v>4</v></c></row>)",
            { { 1, "1" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Cells rows = ReadCells(Zip(Workbook(Sheet(c.row))));
        // A row with nothing to report is not handed over at all, so an empty expectation means no
        // rows, not one empty row.
        EXPECT_EQ(rows, c.cells.empty() ? Cells {} : Cells { c.cells });
    }
}

TEST(ReadFirstSheet, NumbersRowsAsTheSpreadsheetDoesAndStopsWhenAsked)
{
    // Prefixed elements, as some writers give them; row 2 empty and left out; row 4 numbered by
    // the one before it.
    const std::string sheet
        = R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>
<x:row r="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c></x:row><x:row r="2"/>
<x:row r="3"><x:c r="A3"><x:v>3</x:v></x:c></x:row><x:row><x:c r="A4"><x:v>4</x:v></x:c></x:row>
<x:row r="5"><x:c r="A5"><x:v>5</x:v></x:c></x:row></x:sheetData></x:worksheet>)";
    std::vector<int> numbers;
    // Five row elements give four rows: the empty one is skipped but still counts, and the row
    // without a number takes 3 + 1 = 4.
    const Cells rows = ReadCells(Zip(Workbook(sheet)), &numbers);
    EXPECT_EQ(numbers, (std::vector<int> { 1, 3, 4, 5 }));
    EXPECT_EQ(rows[0], (std::vector<std::pair<int, CString>> { { 0, "姓名" } }));

    int taken = 0;
    CString error;
    // The callback answers true for the first row and false for the second, so the count stops at
    // 2 of the 4 rows. Stopping on request still counts as success.
    EXPECT_TRUE(ReadFirstSheet(
        Zip(Workbook(sheet)), [&](SheetRow&&) { return ++taken < 2; }, error));
    EXPECT_EQ(taken, 2);
}

// Every link differs from Excel's layout, so fixed paths would fail here. The relationships of
// book/main.xml are looked up in book/_rels/main.xml.rels, and ../data/one.xml is resolved from
// book/, giving data/one.xml. The relationship types are matched although only their last segment
// is the usual one.
TEST(ReadFirstSheet, FindsTheWorkbookWhereThePackageSaysItIs)
{
    // Not where Excel keeps it, without shared strings, the sheet named from the package's root.
    const ZipParts parts = {
        { "_rels/.rels",
            R"(<Relationships><Relationship Id="a" Type="x/officeDocument" Target="/book/main.xml"/></Relationships>)" },
        { "book/main.xml",
            R"(<workbook xmlns:r="r"><sheets><sheet sheetId="1" r:id="s"/></sheets></workbook>)" },
        { "book/_rels/main.xml.rels",
            R"(<Relationships><Relationship Id="s" Type="x/worksheet" Target="../data/one.xml"/></Relationships>)" },
        { "data/one.xml", Sheet(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>姓名</t></is></c></row>)") }
    };
    EXPECT_EQ(ReadCells(Zip(parts)), (Cells { { { 0, "姓名" } } }));
}

TEST(ReadFirstSheet, RefusesWhatIsNotAWholeWorkbookWithItsReason)
{
    const std::string good = Zip(Workbook(Sheet(R"(<row r="1"><c r="A1"><v>1</v></c></row>)")));
    ZipParts noSheet = Workbook("");
    // Drops sheet2.xml, the last part, while the relationships still point to it.
    noSheet.pop_back();
    // The c element is never closed, so the zip is sound and only the XML inside it is at fault.
    ZipParts brokenXml = Workbook(Sheet("<row r=\"1\"><c><v>1</v></row>"));
    // Entities that would expand a few bytes into a great deal of text.
    ZipParts entities = Workbook(
        "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
        "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&b;"
        "</t></is></c></row></sheetData></worksheet>");
    ZipParts noWorkbook = { { "_rels/.rels", Rels } };
    // A byte of the sheet's compressed data changed.
    std::string damaged
        = Zip(Workbook(Sheet(std::string(2000, ' ') + R"(<row r="1"><c r="A1"><v>1</v></c></row>)")));
    const size_t name = damaged.find("xl/worksheets/sheet2.xml");
    // In a zip's local header the two bytes just before the name give the length of the extra
    // field, low byte first. The part's data starts after the name and that field.
    const size_t extra
        = static_cast<unsigned char>(damaged[name - 2]) | static_cast<unsigned char>(damaged[name - 1]) << 8;
    // 24 is the length of the part's name, and 6 steps a little way into its data. With no extra
    // field, the byte changed is at name + 30. The exclusive or with a nonzero value guarantees
    // that the byte differs.
    damaged[name + 24 + extra + 6] ^= 0x55;
    // Each reason is matched as a fragment, so the wording around it may change, but the part's
    // name has to stay in the message where one is given.
    const struct {
        const char* what;
        std::string bytes;
        const char* said;
    } cases[] = {
        { "not a zip", "工号,姓名\n1,王芳\n", "not an Excel workbook" },
        { "a zip's start alone", "PK\x03\x04", "not an Excel workbook" },
        { "cut short", good.substr(0, good.size() / 2), "not an Excel workbook" },
        { "no workbook", Zip(noWorkbook), "part xl/workbook.xml is missing" },
        { "the sheet named is missing", Zip(noSheet), "part xl/worksheets/sheet2.xml is missing" },
        { "a part damaged", damaged, "part xl/worksheets/sheet2.xml is damaged" },
        { "a sheet that is not XML", Zip(brokenXml), "not well-formed" },
        { "a document type with entities", Zip(entities), "declares a document type" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CString error;
        int taken = 0;
        // The callback would accept every row, so a count of 0 afterwards means none was offered:
        // a refused workbook must not leave its caller with part of a list.
        EXPECT_FALSE(ReadFirstSheet(
            c.bytes, [&](SheetRow&&) { return ++taken > 0; }, error));
        EXPECT_NE(error.find(c.said), CString::npos) << error;
        EXPECT_EQ(taken, 0);
    }
}

TEST(ParseWorkbookRoster, ReadsTheFirstRowAsTheHeaderAndNumbersPeopleByTheirRows)
{
    // The header is in row 2 and starts at column B, so neither row 1 nor column A can be assumed.
    // Row 5 has text only in column A, outside both headed columns, which makes it a row without a
    // name.
    const std::string list = Sheet(
        R"(<row r="2"><c r="B2" t="s"><v>0</v></c><c r="C2" t="inlineStr"><is><t>工号</t></is></c></row>
<row r="4"><c r="B4" t="s"><v>1</v></c><c r="C4"><v>7</v></c></row>
<row r="5"><c r="A5" t="inlineStr"><is><t>备注</t></is></c></row>
<row r="6"><c r="B6" t="inlineStr"><is><t> 王芳 </t></is></c><c r="C6" t="inlineStr"><is><t>00123</t></is></c></row>)");
    CString error;
    const std::optional<Roster> roster = ParseWorkbookRoster(Zip(Workbook(list)), error);
    ASSERT_TRUE(roster) << error;
    ASSERT_EQ(roster->people.size(), 2u);
    // The shared string is "张伟 " with a trailing space, which the reader of cells keeps and the
    // roster trims.
    EXPECT_EQ(roster->people[0].name, "张伟");
    EXPECT_EQ(roster->people[0].id, "7");
    // The line is the spreadsheet's own row number, not the position among the rows read, so it
    // leads to the right row in Excel.
    EXPECT_EQ(roster->people[0].line, 4);
    EXPECT_EQ(roster->people[1].name, "王芳");
    // An id stored as text keeps its leading zeros.
    EXPECT_EQ(roster->people[1].id, "00123");
    ASSERT_EQ(roster->remarks.size(), 1u);
    EXPECT_EQ(roster->remarks[0].line, 5); // a row without a name

    // A sheet with no rows and one whose first row lacks the name heading are both refused, and
    // the message must name the heading that was looked for.
    for (const std::string& sheet : { Sheet(""), Sheet(R"(<row r="1"><c r="A1"><v>1</v></c></row>)") }) {
        EXPECT_FALSE(ParseWorkbookRoster(Zip(Workbook(sheet)), error));
        EXPECT_NE(error.find("姓名"), CString::npos) << error;
    }
}
