// The results record on disk: lines as spreadsheets read them, read back whatever was done to the
// file, continued after a crash, and whole or absent when the disk is full.
#include "assets/ResultsRecord.h"

#include "assets/EventFolder.h"
#include "os/TextEncoding.h"
#include "tests/support/Fixtures.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

std::string FileText(const CString& path)
{
    std::vector<uint8_t> bytes;
    ReadFileBytes(path, bytes);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<CString> Names(const std::vector<ResultLine>& lines)
{
    std::vector<CString> names;
    for (const ResultLine& line : lines)
        names.push_back(line.name);
    return names;
}

// A record through the spreadsheet: opened with the options its import dialog detects for the file
// (UTF-8, comma, double quote), saved in its own format, written back as CSV with `options`; the
// saved CSV, or "" when it failed (its log beside it).
std::string ThroughTheSpreadsheet(const CTempDir& dir, const char* options)
{
    const CString soffice = "cd " + dir.Path() + " && soffice -env:UserInstallation=file://" + dir.Path()
        + "profile --headless ";
    if (std::system(
            (soffice + "--infilter=CSV:44,34,76,1 --convert-to ods --outdir ods r.csv > log 2>&1").c_str())
            != 0
        || std::system((soffice + "--convert-to 'csv:Text - txt - csv (StarCalc):" + options
               + "' --outdir back ods/r.ods >> log 2>&1")
                           .c_str())
            != 0)
        return {};
    return FileText(dir.Path() + "back/r.csv");
}

const std::vector<ResultLine> Evening = {
    { "2026-12-31 19:30:05", "特等奖", 1, "王小明", "王小明.jpg" },
    { "2026-12-31 19:31:40", "一等奖", 1, "Smith, \"Jo\" Ann", "Smith, \"Jo\" Ann.JPG" },
    { "2026-12-31 19:33:02", "一等奖", 2, " 李 雷 ", " 李 雷 .jpeg" },
    { "2026-12-31 19:35:59", "", 0, "韩梅梅", "韩梅梅.jpg" }, // drawn after every slot was filled
};
// Later that evening: a winner not in the room withdrawn, and who won the slot in their place.
const std::vector<ResultLine> Redrawn = {
    { "2026-12-31 19:36:30", "一等奖", 2, " 李 雷 ", " 李 雷 .jpeg", true },
    { "2026-12-31 19:37:10", "一等奖", 2, "林涛", "林涛.jpg" },
};

#ifndef _WIN32 // a full disk made with a file size limit, which Windows does not have
std::vector<CString> FilesIn(const CString& dir)
{
    std::vector<CString> names = FolderEntries(dir);
    std::erase_if(names, [](const CString& name) { return name[0] == '.'; });
    std::sort(names.begin(), names.end());
    return names;
}

// A file that grows past `bytes` is refused part-way, as a full disk refuses it.
class CDiskLimit {
public:
    explicit CDiskLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        Set(bytes);
    }
    ~CDiskLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }
    void Set(rlim_t bytes) const
    {
        rlimit limit = m_old;
        limit.rlim_cur = std::min(bytes, m_old.rlim_max);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    void Lift() const { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old {};
};
#endif

} // namespace

TEST(ResultsRecord, AWholeEveningWrittenAndReadBack)
{
    CTempDir dir;
    const CString path = dir.Path() + "results/2026-12-31_193005.csv";
    CResultsRecord record;
    record.Start(path);
    EXPECT_FALSE(PathExists(dir.Path() + "results")); // nothing until the first winner
    CString error;
    std::vector<ResultLine> evening = Evening;
    evening.insert(evening.end(), Redrawn.begin(), Redrawn.end());
    for (const ResultLine& line : evening)
        ASSERT_TRUE(record.Append(line, error)) << error;
    const std::string text = FileText(path);
    EXPECT_EQ(text.compare(0, RecordHeader().size(), RecordHeader()), 0);
    EXPECT_NE(text.find("\"Smith, \"\"Jo\"\" Ann\""), std::string::npos);
    EXPECT_NE(text.find("\"\",,\"韩梅梅\""), std::string::npos);
    EXPECT_NE(text.find("\" 李 雷 .jpeg\",\"\",\"撤销中奖\"\r\n"), std::string::npos);
    const ParsedRecord read = ParseResults(text);
    EXPECT_EQ(read.lines, evening);
    EXPECT_TRUE(read.faults.empty());
    EXPECT_EQ(read.cutLine, 0);
    EXPECT_EQ(read.lineNumbers, (std::vector<int> { 2, 3, 4, 5, 6, 7 }));
}

TEST(ResultsRecord, EachLineOfARunIsChainedToTheOneBeforeAndReadsBackWithItsChain)
{
    // A run opens with the line its draw follows from; every line after it carries its press, the
    // draw's numbers so far and a hash over its fields and the line before's. A record continued
    // goes on from its last hash.
    CTempDir dir;
    const CString path = dir.Path() + "r.csv";
    const CString fingerprint(64, 'a'), seed(64, 'b');
    std::vector<ResultLine> lines;
    ResultLine opening;
    opening.time = "2026-12-31 19:30:00";
    opening.opening = ResultLine::Opening { fingerprint, "20261231", seed, "vantor 1.0" };
    opening.chain = ResultLine::Chain { 0, 0, "" };
    lines.push_back(opening);
    for (size_t i = 0; i < Evening.size(); ++i) {
        lines.push_back(Evening[i]);
        lines.back().chain = ResultLine::Chain { i + 1, 2 * i + 1, "" };
    }
    lines.back().withdrawn = true;
    // People from the organiser's list carry their ID; someone without a photo names no file.
    lines[2].id = "00123";
    ResultLine card = Evening[0];
    card.name = "张伟（市场部）";
    card.file.clear();
    card.photoId.clear();
    card.id = "00124";
    card.group = "市场部";
    card.chain = ResultLine::Chain { Evening.size() + 1, 2 * Evening.size() + 1, "" };
    lines.push_back(card);
    CString error;
    {
        // Ended before it is continued, as a run is: Windows lets no other writer open it before.
        CResultsRecord record;
        record.Start(path);
        for (size_t i = 0; i < 3; ++i)
            ASSERT_TRUE(record.Append(lines[i], error)) << error;
    }
    const ParsedRecord first = ParseResults(FileText(path));
    ASSERT_EQ(first.lines.size(), 3U);
    CResultsRecord continued;
    continued.Continue(path, first.lines.back().chain->hash);
    for (size_t i = 3; i < lines.size(); ++i)
        ASSERT_TRUE(continued.Append(lines[i], error)) << error;

    const std::string text = FileText(path);
    EXPECT_NE(text.find(",\"抽奖开始\",,\"" + fingerprint + "\",\"20261231\",\"" + seed
                  + "\",\"vantor 1.0\",0,0,\""),
        std::string::npos)
        << text;
    const ParsedRecord read = ParseResults(text);
    EXPECT_TRUE(read.faults.empty());
    ASSERT_EQ(read.lines.size(), lines.size());
    CString previous;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        ResultLine expected = lines[i];
        expected.chain->hash = LineHash(previous, lines[i]);
        EXPECT_EQ(read.lines[i], expected);
        previous = expected.chain->hash;
    }
    // Whatever changes in a line changes its hash.
    ResultLine edited = read.lines[2];
    edited.name = "Smith";
    EXPECT_NE(LineHash(read.lines[1].chain->hash, edited), read.lines[2].chain->hash);
    EXPECT_NE(LineHash(read.lines[0].chain->hash, read.lines[2]), read.lines[2].chain->hash);
    edited = read.lines[2];
    edited.id = "00124";
    EXPECT_NE(LineHash(read.lines[1].chain->hash, edited), read.lines[2].chain->hash);
    edited = read.lines[2];
    edited.group = "销售部";
    EXPECT_NE(LineHash(read.lines[1].chain->hash, edited), read.lines[2].chain->hash);
    // A chain field that is not one the program writes makes the line damaged, not a result.
    const ParsedRecord damaged
        = ParseResults(RecordHeader() + "2026-12-31 19:30:05,\"A\",1,\"a\",\"a.jpg\",,,1,x,\"ff\"\r\n");
    EXPECT_TRUE(damaged.lines.empty());
    EXPECT_EQ(damaged.faults.size(), 1U);
}

TEST(ResultsRecord, TextsASpreadsheetWouldEvaluateAreWrittenAsTextAndReadBackAsTheyWere)
{
    const struct {
        const char* text;
        const char* written; // how the field starts in the file, after its opening quote
    } cases[] = {
        { "=HYPERLINK(\"http://example.com\",\"x\")", "'=HYPERLINK(" },
        { "+86 王", "'+86" },
        { "-小明", "'-小明" },
        { "@SUM(A1)", "'@SUM" },
        { "\tTab", "'\t" },
        { "\rCR", "'\r" },
        { "'=already quoted", "''=" },
        { "''", "'''" },
        { "'Tis", "'Tis" }, // nothing a spreadsheet evaluates: as it is
        { "a=b", "a=b" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ResultLine line { "2026-12-31 19:30:05", c.text, 1, c.text, CString(c.text) + ".jpg" };
        const std::string text = RecordHeader() + FormatResultLine(line);
        EXPECT_NE(text.find(CString(",\"") + c.written), std::string::npos) << text;
        const ParsedRecord read = ParseResults(text);
        ASSERT_EQ(read.lines.size(), 1u);
        EXPECT_EQ(read.lines[0], line);
    }
}

TEST(ResultsRecord, FileNamesAreKeptByteForByte)
{
    const std::string gbk = Utf8ToGbk("张三") + ".jpg";
    for (const std::string& file : { std::string("张三.jpg"), gbk, std::string("\xFF.jpg"),
             std::string("\xFE.jpg"), std::string("a\\xFF\\b.jpg"), std::string("\xE5\xBC.jpg") }) {
        SCOPED_TRACE(file);
        const std::string text = RecordHeader() + FormatResultLine({ "t", "P", 1, "n", file });
        EXPECT_TRUE(IsValidUtf8(text));
        const ParsedRecord read = ParseResults(text);
        ASSERT_EQ(read.lines.size(), 1u);
        EXPECT_EQ(read.lines[0].file, file);
    }
}

// Records as crashes, editors and spreadsheets leave them: what is read, and which lines are named.
TEST(ParseResults, EachLineCostsOnlyItselfAndEveryEncodingASpreadsheetWrites)
{
    const std::string a = FormatResultLine(Evening[0]), b = FormatResultLine(Evening[1]),
                      c = FormatResultLine(Evening[2]), d = FormatResultLine(Evening[3]);
    const std::string h = RecordHeader();
    const CString plain = "时间,奖项,名次,姓名,照片\r\n2026-12-31 19:30,特等奖,1,王小明,王小明.jpg\r\n"
                          "2026-12-31 19:31,一等奖,1,韩梅梅,韩梅梅.jpg\r\n";
    // As UTF-16 LE with its mark: every character of `plain` lies in the basic plane.
    const auto utf16Of = [](const CString& text) {
        std::string utf16 = "\xFF\xFE";
        for (size_t i = 0; i < text.size();) {
            const auto byte
                = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(text[k])); };
            const bool wide = byte(i) >= 0xE0;
            const unsigned cp = wide
                ? ((byte(i) & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F)
                : byte(i);
            utf16 += static_cast<char>(cp & 0xFF);
            utf16 += static_cast<char>(cp >> 8);
            i += wide ? 3 : 1;
        }
        return utf16;
    };
    const std::string utf16 = utf16Of(plain);
    CString tabbed = plain;
    std::replace(tabbed.begin(), tabbed.end(), ',', '\t');
    const struct {
        const char* what;
        std::string bytes;
        std::vector<CString> names;
        std::vector<int> faults;
        int cut;
    } cases[] = {
        { "a stray quote from a hand edit",
            h + a + "\"2026-12-31 19:31:00\",\"一等奖\",1,\"张\"三\",\"张三.jpg\"\r\n" + b + c + d,
            { "王小明", "Smith, \"Jo\" Ann", " 李 雷 ", "韩梅梅" }, { 3 }, 0 },
        { "a quote opened and never closed", h + a + "\"2026-12-31,\"一等奖,1\r\n" + b + c,
            { "王小明", "Smith, \"Jo\" Ann", " 李 雷 " }, { 3 }, 0 },
        { "a line of too few fields", h + a + "\"2026\",\"一等奖\",1\r\n" + b,
            { "王小明", "Smith, \"Jo\" Ann" }, { 3 }, 0 },
        { "a last line without its line end", h + a + b.substr(0, b.size() - 2),
            { "王小明", "Smith, \"Jo\" Ann" }, {}, 0 },
        { "a last line cut short", h + a + b.substr(0, 40), { "王小明" }, {}, 3 },
        { "a last line cut after its fourth field", h + a + b.substr(0, b.rfind(',') + 1), { "王小明" }, {},
            3 },
        { "without the byte-order mark, LF only",
            "时间,奖项,名次,姓名,照片\n\"t\",\"P\",1,\"王小明\",\"王小明.jpg\"\n", { "王小明" }, {}, 0 },
        { "unquoted, as a spreadsheet saves it", plain, { "王小明", "韩梅梅" }, {}, 0 },
        { "saved as GBK", Utf8ToGbk(plain), { "王小明", "韩梅梅" }, {}, 0 },
        { "saved as UTF-16", utf16, { "王小明", "韩梅梅" }, {}, 0 },
        { "saved as Unicode text (UTF-16, tabs)", utf16Of(tabbed), { "王小明", "韩梅梅" }, {}, 0 },
        { "a name that holds a line end",
            h + a + FormatResultLine({ "t", "P", 2, "Ann\r\nLee", "Ann\r\nLee.jpg" }) + b,
            { "王小明", "Ann\r\nLee", "Smith, \"Jo\" Ann" }, {}, 0 },
        { "blank lines", h + "\r\n" + a + "\r\n,,,,\r\n" + b, { "王小明", "Smith, \"Jo\" Ann" }, {}, 0 },
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.what);
        const ParsedRecord read = ParseResults(x.bytes);
        EXPECT_EQ(Names(read.lines), x.names);
        std::vector<int> faults;
        for (const RecordFault& fault : read.faults)
            faults.push_back(fault.line);
        EXPECT_EQ(faults, x.faults);
        EXPECT_EQ(read.cutLine, x.cut);
    }
    EXPECT_TRUE(ParseResults(h + a).utf8);
    EXPECT_FALSE(ParseResults(Utf8ToGbk(plain)).utf8);
    EXPECT_FALSE(ParseResults(utf16).utf8);
}

TEST(ResultsRecord, ContinuedAfterALastLineWithoutItsEndOrCutShortErasesNothing)
{
    for (const size_t keep : { size_t(2), size_t(30) }) { // the line end missing; the line cut
        SCOPED_TRACE(keep);
        CTempDir dir;
        const CString path = dir.Path() + "results/r.csv";
        const std::string last = FormatResultLine(Evening[1]);
        const std::string before = RecordHeader() + FormatResultLine(Evening[0])
            + (keep == 2 ? last.substr(0, last.size() - 2) : last.substr(0, keep));
        dir.MakeDir("results");
        dir.Write("results/r.csv", before);
        CResultsRecord continued;
        continued.Continue(path);
        CString error;
        ASSERT_TRUE(continued.Append(Evening[3], error)) << error;
        EXPECT_EQ(FileText(path), before + "\r\n" + FormatResultLine(Evening[3]));
        const ParsedRecord read = ParseResults(FileText(path));
        EXPECT_EQ(read.lines.back(), Evening[3]);
        EXPECT_EQ(read.lines.size(), keep == 2 ? 3u : 2u);
    }
}

#ifndef _WIN32
TEST(ResultsRecord, AFullDiskTakesALineWholeOrNotAtAllAndTheLinesGoInOnceItHasRoom)
{
    CTempDir dir;
    const CString path = dir.Path() + "results/r.csv";
    CResultsRecord record;
    record.Start(path);
    CString error;
    ASSERT_TRUE(record.Append(Evening[0], error)) << error;
    const std::string first = FileText(path);
    {
        CDiskLimit full(first.size() + 10);
        EXPECT_FALSE(record.Append(Evening[1], error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(record.Append(Evening[2], error));
        EXPECT_EQ(FileText(path), first); // no part of a line
        full.Lift();
        ASSERT_TRUE(record.Append(Evening[3], error)) << error;
    }
    EXPECT_EQ(ParseResults(FileText(path)).lines, Evening);
    EXPECT_EQ(FilesIn(dir.Path() + "results/"), std::vector<CString> { "r.csv" });
}

TEST(ResultsRecord, ARecordTheDiskRefusesFromItsStartLeavesNoFileBehind)
{
    CTempDir dir;
    CResultsRecord record;
    record.Start(dir.Path() + "results/2026-12-31_193005.csv");
    CString error;
    {
        CDiskLimit full(0);
        for (const ResultLine& line : { Evening[0], Evening[1], Evening[2] })
            EXPECT_FALSE(record.Append(line, error));
        EXPECT_TRUE(FilesIn(dir.Path() + "results/").empty());
        EXPECT_EQ(record.Pending(), 3u);
        full.Set(RecordHeader().size() + 5); // room for the header only
        EXPECT_FALSE(record.Flush(error));
        EXPECT_TRUE(FilesIn(dir.Path() + "results/").empty());
    }
    ASSERT_TRUE(record.Flush(error)) << error;
    EXPECT_EQ(FilesIn(dir.Path() + "results/"), std::vector<CString> { "2026-12-31_193005.csv" });
    EXPECT_EQ(ParseResults(FileText(record.Path())).lines,
        (std::vector<ResultLine> { Evening[0], Evening[1], Evening[2] }));
}
#endif

TEST(ResultsRecord, ARecordReplacedOrRemovedWhileItIsWrittenLosesNoLine)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps a removed file's name while the program holds it open, so the test cannot "
                    "remove it and write another in its place as it does here";
#endif
    // A spreadsheet saves the live record: it writes a new file and renames it over the old one,
    // which the program would otherwise go on appending to, on no disk.
    const struct {
        const char* what;
        std::function<std::string(const std::string& saved)> replacement; // nullptr: removed
        size_t linesInTheNewFile;
    } cases[] = {
        { "saved again as it was", [](const std::string& saved) { return saved; }, 3 },
        { "saved from an older copy",
            [](const std::string&) { return RecordHeader() + FormatResultLine(Evening[0]); }, 3 },
        { "removed", nullptr, 3 },
        { "saved again as GBK", [](const std::string& saved) { return Utf8ToGbk(saved.substr(3)); }, 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTempDir dir;
        CResultsRecord record;
        const CString path = dir.Path() + "results/r.csv";
        dir.MakeDir("results");
        record.Start(path);
        CString error;
        ASSERT_TRUE(record.Append(Evening[0], error));
        ASSERT_TRUE(record.Append(Evening[1], error));
        EXPECT_TRUE(record.TakeNote().empty());
        const std::string saved = FileText(path);
        RemoveFile(path);
        if (c.replacement) {
            dir.Write("results/new.csv", c.replacement(saved));
            ASSERT_TRUE(RenameOver(dir.Path() + "results/new.csv", path));
        }
        ASSERT_TRUE(record.Append(Evening[2], error));
        EXPECT_FALSE(record.TakeNote().empty());
        const ParsedRecord read = ParseResults(FileText(record.Path()));
        EXPECT_EQ(read.lines, std::vector<ResultLine>(Evening.begin(), Evening.begin() + 3))
            << FileText(record.Path());
        EXPECT_EQ(read.lines.size(), c.linesInTheNewFile);
        // The next line goes into the same file, with no note.
        ASSERT_TRUE(record.Append(Evening[3], error));
        EXPECT_TRUE(record.TakeNote().empty());
        EXPECT_EQ(ParseResults(FileText(record.Path())).lines.size(), 4u);
    }
}

TEST(ResultsRecord, ARecordThatCannotBeWrittenSaysWhy)
{
    CTempDir dir;
    dir.Write("results", std::string("a file where the folder should be"));
    CResultsRecord record;
    record.Start(dir.Path() + "results/r.csv");
    CString error;
    EXPECT_FALSE(record.Append(Evening[0], error));
    EXPECT_FALSE(error.empty());
}

TEST(ResultsRecord, NamesByTheStartTimeAndTheNewestOfItsOwnFirst)
{
#ifdef _WIN32
    _putenv_s("TZ", "UTC");
    _tzset();
#else
    setenv("TZ", "UTC", 1);
    tzset();
#endif
    EXPECT_EQ(RecordFileName(1798745405), "2026-12-31_193005.csv");
    EXPECT_EQ(FormatTime(1798745405), "2026-12-31 19:30:05");
    CTempDir dir;
    EXPECT_EQ(NewestRecord(dir.Path()), "");
    for (const char* name : { "2026-12-31_193005.csv", "2027-01-01_090000.csv", "2027-01-01_090000_2.csv",
             "2027-01-01_090000_10.csv", "2026-12-30_235959.csv", "x.txt", "winners.csv", "中奖名单.csv",
             "2027-01-01_090000 copy.csv" })
        dir.Write(name, std::string());
    std::vector<CString> foreign = { "2027-01-01_090000 copy.csv", "winners.csv", "中奖名单.csv" };
#ifndef _WIN32 // Windows' names ignore case: this one would be the record's own file
    dir.Write("2027-01-01_090000.CSV", std::string());
    foreign.insert(foreign.begin() + 1, "2027-01-01_090000.CSV");
#endif
    EXPECT_EQ(NewestRecord(dir.Path()), dir.Path() + "2027-01-01_090000_10.csv");
    EXPECT_EQ(ForeignRecords(dir.Path()), foreign);
}

TEST(EventLock, OneCopyOfTheProgramPerEventFolderUntilItEnds)
{
    CTempDir dir;
    auto first = std::make_unique<CEventLock>();
    ASSERT_TRUE(first->Take(dir.Path()));
    CEventLock second;
    EXPECT_FALSE(second.Take(dir.Path()));
    EXPECT_FALSE(second.Take(dir.Path() + "."));
    first.reset();
    EXPECT_TRUE(second.Take(dir.Path()));
    EXPECT_TRUE(CEventLock().Take(dir.Path() + "no such folder/"));
}

TEST(ParseResults, ARecordASpreadsheetSavedAgainKeepsEveryLineByItsMeaning)
{
    // Once a record holds a withdrawal's six fields, a spreadsheet saves every row six wide; it may
    // move the columns, write a slot as a number, end lines in CR alone or separate by ";".
    const struct {
        const char* what;
        std::string bytes;
        std::vector<int> slots; // a withdrawal's negative
        std::vector<int> faults;
    } cases[] = {
        { "every row as wide as the withdrawal's",
            "时间,奖项,名次,姓名,照片,\r\nt,P,1,A,A.jpg,\r\nt,P,2,B,B.jpg,\r\nt,P,1,A,A.jpg,撤销中奖\r\n",
            { 1, 2, -1 }, {} },
        { "wider still, with blanks", "t,P,1,A,A.jpg,, ,\r\n", { 1 }, {} },
        { "columns moved, named by the header", "姓名,照片,时间,奖项,名次\r\nA,A.jpg,t,P,3\r\n", { 3 }, {} },
        { "slots as numbers", "t,P,1.0,A,A.jpg\r\nt,P, 2 ,B,B.jpg\r\nt,P,2.50,C,C.jpg\r\n", { 1, 2 }, { 3 } },
        { "lines ended by CR alone", "时间,奖项,名次,姓名,照片\rt,P,1,A,A.jpg\rt,P,2,B,B.jpg\r", { 1, 2 },
            {} },
        { "separated by semicolons", "时间;奖项;名次;姓名;照片\r\nt;\"P, Q\";1;A;A.jpg\r\n", { 1 }, {} },
        { "a sixth field that is no withdrawal", "t,P,1,A,A.jpg,x\r\nt,P,2,B,B.jpg\r\n", { 2 }, { 1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ParsedRecord read = ParseResults(c.bytes);
        std::vector<int> slots, faults;
        for (const ResultLine& line : read.lines)
            slots.push_back(line.withdrawn ? -line.slot : line.slot);
        for (const RecordFault& fault : read.faults)
            faults.push_back(fault.line);
        EXPECT_EQ(slots, c.slots);
        EXPECT_EQ(faults, c.faults);
    }
}

// The record's one real client: a spreadsheet opens it with the options its import dialog detects
// for the file (UTF-8, comma, double quote), saves it in its own format, and writes it back as CSV.
// Every text cell comes back as written and none is evaluated. The spreadsheet itself drops tabs
// from cells and turns a carriage return into a line end; those cells keep their mark and stay text.
TEST(Spreadsheet, OpensTheRecordWithEveryTextAsWritten)
{
    if (std::system("command -v soffice > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no spreadsheet here (Debian's libreoffice-calc-nogui)";
    const struct {
        const char* text;
        const char* back;
    } cases[] = {
        { "王小明", "王小明" },
        { "Smith, \"Jo\" Ann", "Smith, \"Jo\" Ann" },
        { "Ann\nLee", "Ann\nLee" },
        { "=HYPERLINK(\"http://example.com\",\"x\")", "=HYPERLINK(\"http://example.com\",\"x\")" },
        { "+86 王", "+86 王" },
        { "-小明", "-小明" },
        { "@SUM(A1)", "@SUM(A1)" },
        { "=1+1", "=1+1" },
        { "\tTab", "'Tab" },
        { "\rCR", "'\nCR" },
    };
    CTempDir dir;
    CResultsRecord record;
    record.Start(dir.Path() + "r.csv");
    CString error;
    for (size_t i = 0; i < std::size(cases); ++i)
        ASSERT_TRUE(record.Append({ "2026-12-31 19:30:05", cases[i].text, static_cast<int>(i + 1),
                                      cases[i].text, CString(cases[i].text) + ".jpg" },
            error));
    const std::string saved = ThroughTheSpreadsheet(dir, "44,34,76,1,,0,true,false");
    ASSERT_FALSE(saved.empty()) << FileText(dir.Path() + "log");
    ASSERT_EQ(
        std::system(("cd " + dir.Path() + " && unzip -p ods/r.ods content.xml > content.xml").c_str()), 0);
    EXPECT_EQ(FileText(dir.Path() + "content.xml").find("table:formula"), std::string::npos);
    const ParsedRecord back = ParseResults(saved);
    ASSERT_EQ(back.lines.size(), std::size(cases)) << saved;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].back);
        EXPECT_EQ(back.lines[i].prize, cases[i].back);
        EXPECT_EQ(back.lines[i].slot, static_cast<int>(i + 1));
        EXPECT_EQ(back.lines[i].name, cases[i].back);
        EXPECT_EQ(back.lines[i].file, CString(cases[i].back) + ".jpg");
    }
}

// A spreadsheet's save of a record holding a withdrawal: every line comes back, the withdrawal too.
TEST(Spreadsheet, SavesARecordWithAWithdrawalThatReadsBackWhole)
{
    if (std::system("command -v soffice > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no spreadsheet here (Debian's libreoffice-calc-nogui)";
    CTempDir dir;
    CResultsRecord record;
    record.Start(dir.Path() + "r.csv");
    CString error;
    std::vector<ResultLine> lines = { { "2026-12-31 19:30:05", "一等奖", 1, "王小明", "王小明.jpg", false,
                                          "2381734@1734567890123456789" },
        { "2026-12-31 19:31:05", "一等奖", 2, "李雷", "李雷.jpg" },
        { "2026-12-31 19:32:05", "一等奖", 1, "王小明", "王小明.jpg", true, "2381734@1734567890123456789" },
        { "2026-12-31 19:33:05", "一等奖", 1, "韩梅梅", "韩梅梅.jpg", false, "99@1" } };
    for (const ResultLine& line : lines)
        ASSERT_TRUE(record.Append(line, error));
    const std::string saved = ThroughTheSpreadsheet(dir, "44,34,76,1");
    ASSERT_FALSE(saved.empty()) << FileText(dir.Path() + "log");
    ASSERT_NE(saved.find("@1\",,,,,,\n"), std::string::npos) << saved; // every row as wide as the header
    const ParsedRecord back = ParseResults(saved);
    EXPECT_TRUE(back.faults.empty()) << saved;
    EXPECT_EQ(back.lines, lines) << saved;
}

TEST(MatchRecord, FindsEachLinesPhotoAndPrize)
{
    // Photos a.jpg, b.jpg and the renamed c.jpg (its identity "id-c"); prizes Grand and two of Gift.
    DrawState draw;
    SetThumbnails(draw, { { 380, 285 }, { 380, 285 }, { 380, 285 } });
    for (int k = 0; k < 3; ++k)
        draw.thumbPaths[k] = "/event/imgs/" + CString(1, static_cast<char>('a' + k)) + ".jpg";
    SetPrizes(draw, { 1, 2, 1 });
    draw.prizeNames = { "Grand", "Gift", "Gift" };
    const auto identity = [](int photo) { return "id-" + CString(1, static_cast<char>('a' + photo)); };
    const struct {
        const char* name;
        ResultLine line;
        RecordedWin win; // prize -1 and photo -1: no win
        const char* remark;
    } cases[] = {
        { "by file", { "t", "Grand", 1, "A", "a.jpg" }, { 0, 0, 0 }, nullptr },
        { "the second Gift once the first's slot 1 is taken", { "t", "Gift", 1, "B", "b.jpg" }, { 1, 0, 1 },
            nullptr },
        { "by file, same slot again", { "t", "Gift", 1, "B", "b.jpg" }, { 2, 0, 1 }, nullptr },
        { "renamed since: by identity", { "t", "Grand", 1, "C", "old.jpg", false, "id-c" }, { 0, 0, 2 },
            "the photo old.jpg of C is c.jpg now; restored as N2" },
        { "gone", { "t", "Grand", 1, "D", "d.jpg", false, "id-d" }, { -1, -1, -1 },
            "the photo d.jpg of D is not in imgs/; skipped" },
        { "a prize no longer drawn", { "t", "Spare", 1, "A", "a.jpg" }, { -1, 0, 0 },
            "the prize \"Spare\" is not in setting.txt: A stays out of the pool, not on the board" },
    };
    ParsedRecord record;
    for (const auto& c : cases) {
        record.lines.push_back(c.line);
        record.lineNumbers.push_back(static_cast<int>(record.lines.size()) + 1);
    }
    const RecordMatch match = MatchRecord(record, draw, identity);
    size_t win = 0, remark = 0;
    for (size_t n = 0; n < std::size(cases); ++n) {
        const auto& c = cases[n];
        SCOPED_TRACE(c.name);
        if (c.win.photo >= 0) {
            ASSERT_LT(win, match.wins.size());
            EXPECT_EQ(match.lineOfWin[win], n);
            EXPECT_EQ(match.wins[win].prize, c.win.prize);
            EXPECT_EQ(match.wins[win].slot, c.win.slot);
            EXPECT_EQ(match.wins[win].photo, c.win.photo);
            ++win;
        }
        if (c.remark) {
            ASSERT_LT(remark, match.remarks.size());
            EXPECT_EQ(match.remarks[remark].line, static_cast<int>(n) + 2);
            EXPECT_EQ(match.remarks[remark].what, c.remark);
            ++remark;
        }
    }
    EXPECT_EQ(win, match.wins.size());
    EXPECT_EQ(remark, match.remarks.size());
    EXPECT_EQ(match.skipped, 1);
}

TEST(ResultsRecord, ARecordBegunWithoutTheListsColumnsGoesOnWithThemAndReadsBackWhole)
{
    // A record whose header names ten columns, as records began before the list was read: the lines
    // this run adds carry the ID and the group after the chain, where the header's next columns stand.
    CTempDir dir;
    const CString path = dir.Path() + "r.csv";
    ResultLine first = Evening[0];
    first.chain = ResultLine::Chain { 1, 1, LineHash("", first) };
    const std::string older = "\xEF\xBB\xBF时间,奖项,名次,姓名,照片,照片标识,撤销,轮次,抽签序号,校验\r\n";
    dir.Write("r.csv",
        older + FormatResultLine(first).substr(0, FormatResultLine(first).rfind(",\"\",\"\"")) + "\r\n");
    ResultLine second = Evening[1];
    second.id = "00123";
    second.group = "销售部";
    second.chain = ResultLine::Chain { 2, 2, "" };
    {
        CResultsRecord record;
        record.Continue(path, first.chain->hash);
        CString error;
        ASSERT_TRUE(record.Append(second, error)) << error;
    }
    const ParsedRecord read = ParseResults(FileText(path));
    EXPECT_TRUE(read.faults.empty());
    ASSERT_EQ(read.lines.size(), 2U);
    EXPECT_EQ(read.lines[0], first);
    second.chain->hash = LineHash(first.chain->hash, second);
    EXPECT_EQ(read.lines[1], second);
}
