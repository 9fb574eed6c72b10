// The organiser's list at the sizes of large events: a CSV of n rows (ID, name, group, no photos)
// read and cast into who takes part, and the same list read again during the evening and matched to
// everyone it named before. Each is reported per row, so that 100 000 rows beside 10 000 show
// whether the work grows in proportion.
//   build/vantor_list_bench
#include "assets/Roster.h"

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
BENCHMARK(ReadAgainAndMatch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
