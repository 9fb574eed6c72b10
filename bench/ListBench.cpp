// The organiser's list at the sizes of large events: a CSV of n rows (ID, name, group, no photos)
// read and cast into who takes part, the same rows as an Excel workbook, and the list read again
// during the evening and matched to everyone it named before. Each is reported per row, so that
// 100 000 rows beside 10 000 show whether the work grows in proportion, and the workbook beside
// the CSV what unpacking and XML cost.
//   build/vantor_list_bench
#include "assets/Roster.h"
#include "tests/support/Zip.h"

#include <benchmark/benchmark.h>

namespace {

std::string MakeList(int rows)
{
    const char* const groups[] = { "销售部", "市场部", "研发部", "财务部", "人事部" };
    const char* const names[] = { "张伟", "王芳", "李娜", "刘洋", "陈静", "杨帆", "赵敏", "黄磊" };
    std::string list = "工号,姓名,部门,到场\r\n";
    for (int r = 0; r < rows; ++r)
        list += std::to_string(100000 + r) + "," + names[r % 8] + std::to_string(r / 8) + "," + groups[r % 5]
            + "," + (r % 50 == 0 ? "否" : "是") + "\r\n";
    return list;
}

void ReadAndCast(benchmark::State& state)
{
    const std::string list = MakeList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CString error;
        const std::optional<Roster> roster = ParseRoster(list, false, error);
        const Cast cast = CastRoster(*roster, {});
        benchmark::DoNotOptimize(cast.entrants.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same rows as Excel saves them: names and groups as shared strings, IDs as numbers.
std::string MakeWorkbook(int rows)
{
    const char* const groups[] = { "销售部", "市场部", "研发部", "财务部", "人事部" };
    const char* const names[] = { "张伟", "王芳", "李娜", "刘洋", "陈静", "杨帆", "赵敏", "黄磊" };
    std::string strings = "<sst><si><t>工号</t></si><si><t>姓名</t></si><si><t>部门</t></si>";
    for (const char* group : groups)
        strings += std::string("<si><t>") + group + "</t></si>";
    std::string sheet
        = R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
          R"(<c r="C1" t="s"><v>2</v></c></row>)";
    for (int r = 0; r < rows; ++r) {
        const std::string row = std::to_string(r + 2);
        strings += std::string("<si><t>") + names[r % 8] + std::to_string(r / 8) + "</t></si>";
        sheet += "<row r=\"" + row + "\"><c r=\"A" + row + "\"><v>" + std::to_string(100000 + r)
            + "</v></c><c r=\"B" + row + "\" t=\"s\"><v>" + std::to_string(8 + r) + "</v></c><c r=\"C" + row
            + "\" t=\"s\"><v>" + std::to_string(3 + r % 5) + "</v></c></row>";
    }
    strings += "</sst>";
    sheet += "</sheetData></worksheet>";
    return Zip({ { "xl/workbook.xml", R"(<workbook><sheets><sheet r:id="s"/></sheets></workbook>)" },
        { "xl/_rels/workbook.xml.rels",
            R"(<Relationships><Relationship Id="s" Type="x/worksheet" Target="sheet1.xml"/>)"
            R"(<Relationship Id="t" Type="x/sharedStrings" Target="sharedStrings.xml"/></Relationships>)" },
        { "xl/sharedStrings.xml", strings }, { "xl/sheet1.xml", sheet } });
}

void ReadWorkbookAndCast(benchmark::State& state)
{
    const std::string workbook = MakeWorkbook(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CString error;
        const std::optional<Roster> roster = ParseWorkbookRoster(workbook, error);
        const Cast cast = CastRoster(*roster, {});
        benchmark::DoNotOptimize(cast.entrants.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ReadAgainAndMatch(benchmark::State& state)
{
    const std::string list = MakeList(static_cast<int>(state.range(0)));
    CString error;
    const Cast before = CastRoster(*ParseRoster(list, false, error), {});
    for (auto _ : state) {
        const Cast now = CastRoster(*ParseRoster(list, false, error), {});
        const std::vector<int> match = MatchEntrants(before.entrants, now.entrants);
        benchmark::DoNotOptimize(match.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(ReadAndCast)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadWorkbookAndCast)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAgainAndMatch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
