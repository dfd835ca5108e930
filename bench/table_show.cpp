// The content tool's "table show" run on leaderboard tables of growing length, output discarded.
// Target: linear in the rows (2 million rows in a few seconds, not quadratic minutes).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

fs::path MakeTable(int rows) {
  const fs::path dir = fs::temp_directory_path() / ("tp_bench_table_show_" + std::to_string(rows));
  fs::create_directories(dir);
  std::ofstream out(dir / "DataPHB.txt");
  out << "leaderboard\nID|Reward|RedStar|Name|Icon";
  for (int i = 1; i <= rows; ++i) out << "\n" << i << "|" << i * 10 << "|5|Name " << i << "|" << i % 12;
  return dir / "DataPHB.txt";
}

void TableShow_Rows(benchmark::State& state) {
  const fs::path file = MakeTable(static_cast<int>(state.range(0)));
  const std::string cmd = "'" + std::string(TP_TOOL_BIN) + "' table show '" + file.string() + "' > /dev/null";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("table show failed");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(TableShow_Rows)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 18)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

}  // namespace
