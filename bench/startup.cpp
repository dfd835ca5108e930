// Start of the real game binary to its first drawn frame: the headless game is started, asked to
// draw one frame, and quits. Includes process start, data folder, save store, fonts and the deal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/GameBinary.h"

static void BM_StartToFirstFrame(benchmark::State& state) {
  std::filesystem::path save = std::filesystem::temp_directory_path() / "tp-bench-startup";
  std::string cmd = "printf 'frames 1\\nquit\\n' | '" + bench::GameBin() + "' --headless --drive --data '" +
                    bench::GameData() + "' --save '" + save.string() + "' > /dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("the game did not start");
      break;
    }
  }
  std::filesystem::remove_all(save);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
