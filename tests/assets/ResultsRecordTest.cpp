// The results record on disk: lines as spreadsheets read them, read back, continued after a crash.
#include "assets/ResultsRecord.h"

#include "tests/support/Fixtures.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

std::string FileText(const CString& path)
{
    std::vector<uint8_t> bytes;
    ReadFileBytes(path, bytes);
    return std::string(bytes.begin(), bytes.end());
}

const std::vector<ResultLine> Evening = {
    { "2026-12-31 19:30:05", "特等奖", 1, "王小明", "王小明.jpg" },
    { "2026-12-31 19:31:40", "一等奖", 1, "Smith, \"Jo\" Ann", "Smith, \"Jo\" Ann.JPG" },
    { "2026-12-31 19:33:02", "一等奖", 2, " 李 雷 ", " 李 雷 .jpeg" },
    { "2026-12-31 19:35:59", "", 0, "韩梅梅", "韩梅梅.jpg" }, // drawn after every slot was filled
};

} // namespace

TEST(ResultsRecord, AWholeEveningWrittenAndReadBack)
{
    CTempDir dir;
    const CString path = dir.Path() + "results/2026-12-31_193005.csv";
    CResultsRecord record;
    record.Start(path);
    struct stat info;
    EXPECT_NE(stat((dir.Path() + "results").c_str(), &info), 0); // nothing until the first winner
    CString error;
    for (const ResultLine& line : Evening)
        ASSERT_TRUE(record.Append(line, error)) << error;
    const std::string text = FileText(path);
    EXPECT_EQ(text.compare(0, RecordHeader().size(), RecordHeader()), 0);
    EXPECT_NE(text.find("\"Smith, \"\"Jo\"\" Ann\""), std::string::npos);
    EXPECT_NE(text.find("\"\",,\"韩梅梅\""), std::string::npos);
    const ParsedRecord read = ParseResults(text);
    EXPECT_EQ(read.lines, Evening);
    EXPECT_EQ(read.skipped, 0);
}

TEST(ResultsRecord, ALineCutOffByACrashIsLeftOutAndWrittenOver)
{
    CTempDir dir;
    const CString path = dir.Path() + "results/r.csv";
    {
        CResultsRecord record;
        record.Start(path);
        CString error;
        ASSERT_TRUE(record.Append(Evening[0], error));
        ASSERT_TRUE(record.Append(Evening[1], error));
    }
    const std::string whole = FileText(path);
    const std::string cut = FormatResultLine(Evening[2]).substr(0, 20);
    dir.Write("results/r.csv", whole + cut);
    EXPECT_EQ(ParseResults(whole + cut).lines, (std::vector<ResultLine> { Evening[0], Evening[1] }));

    CResultsRecord continued;
    continued.Continue(path);
    CString error;
    ASSERT_TRUE(continued.Append(Evening[3], error)) << error;
    EXPECT_EQ(FileText(path), whole + FormatResultLine(Evening[3]));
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

TEST(ResultsRecord, NamesByTheStartTimeAndTheNewestFirst)
{
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(RecordFileName(1798745405), "2026-12-31_193005.csv");
    EXPECT_EQ(FormatTime(1798745405), "2026-12-31 19:30:05");
    CTempDir dir;
    EXPECT_EQ(NewestRecord(dir.Path()), "");
    for (const char* name :
        { "2026-12-31_193005.csv", "2027-01-01_090000.csv", "2026-12-30_235959.csv", "x.txt" })
        dir.Write(name, std::string());
    EXPECT_EQ(NewestRecord(dir.Path()), dir.Path() + "2027-01-01_090000.csv");
}
