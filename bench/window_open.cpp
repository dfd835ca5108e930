// Opening every window of the game on the map, in the real headless binary: the open command
// (the window built or reused and shown) and the frame after it. Each window is opened, closed and
// opened again: the first open pays for its template and art, the second is what the player
// waits for every later time. Goal: the map-pages window at most 5 ms on every open.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/DriverProcess.h"

namespace {
namespace fs = std::filesystem;

// Every window template the data folder ships, by class name.
std::vector<std::string> WindowNames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(fs::path(bench::GameData()) / "resources" / "UI"))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

bench::DriverProcess& MapGame() {
  static fs::path save = [] {
    fs::path s = fs::temp_directory_path() / "tp-bench-window-open";
    fs::remove_all(s);
    return s;
  }();
  static bench::DriverProcess game(save);
  static bool ready = [] {
    // A later start: past the first-start grants, on the map at rest.
    game.Ask("frames 1");
    game.Ask("scene MainScene");
    game.Ask("advance 4");
    return true;
  }();
  (void)ready;
  return game;
}

void BM_OpenWindow(benchmark::State& state, std::string name, bool again) {
  bench::DriverProcess& game = MapGame();
  std::string answer;
  for (auto _ : state) {
    if (again) {
      state.PauseTiming();
      game.Ask("open " + name);
      game.Ask("frames 1");
      game.Ask("close " + name);
      game.Ask("frames 1");
      state.ResumeTiming();
    }
    game.Time("open " + name, &answer);
    game.Ask("frames 1");
    state.PauseTiming();
    if (answer.find("\"error\"") != std::string::npos) {
      state.SkipWithError(answer.c_str());
      break;
    }
    game.Ask("close " + name);
    game.Ask("frames 1");
    state.ResumeTiming();
  }
}

const int kRegistered = [] {
  for (const std::string& name : WindowNames()) {
    benchmark::RegisterBenchmark(("BM_OpenWindow/first/" + name).c_str(), BM_OpenWindow, name, false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("BM_OpenWindow/again/" + name).c_str(), BM_OpenWindow, name, true)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->UseRealTime();
  }
  return 0;
}();

}  // namespace
