// What the game costs the machine, measured on the real binary: peak memory of a headless level
// with a screenshot, and, in a real window (run under a display, e.g. Xvfb with
// SDL_RENDER_DRIVER=software), the share of a core the table takes during the opening deal and at
// rest, and the window's peak memory. The window benchmarks are skipped without a display.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "bench/GameBinary.h"

namespace {

namespace fs = std::filesystem;

fs::path FreshSave(const char* name) {
  fs::path save = fs::temp_directory_path() / name;
  fs::remove_all(save);
  return save;
}

// Seconds of CPU the process has used so far.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string f;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> f; ++i) {
    if (i == 14) utime = std::stol(f);
    if (i == 15) {
      stime = std::stol(f);
      break;
    }
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

double PeakMiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

void BM_HeadlessLevelWithScreenshotPeakMemory(benchmark::State& state) {
  const fs::path save = FreshSave("tp-bench-memory");
  const fs::path shot = fs::temp_directory_path() / "tp-bench-memory.png";
  const std::string cmd = "printf 'advance 3\\nscreenshot " + shot.string() + "\\nquit\\n' | '" + bench::GameBin() +
                          "' --headless --drive --data '" + bench::GameData() + "' --save '" + save.string() +
                          "' > /dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("the game failed");
      break;
    }
  }
  // The largest child waited for: the game (the shell and printf are far smaller).
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
  fs::remove_all(save);
  fs::remove(shot);
}
BENCHMARK(BM_HeadlessLevelWithScreenshotPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The game in a window on this save, its output thrown away.
pid_t StartWindow(const fs::path& save) {
  const pid_t pid = fork();
  if (pid == 0) {
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    const std::string game = bench::GameBin(), data = bench::GameData();
    execl(game.c_str(), game.c_str(), "--data", data.c_str(), "--save", save.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

void BM_WindowDealAndRest(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run under Xvfb)");
    return;
  }
  const fs::path save = FreshSave("tp-bench-window");
  for (auto _ : state) {
    const pid_t pid = StartWindow(save);
    using namespace std::chrono_literals;
    // The first start deals the first level; after three seconds the table is at rest with only
    // the timer ticking.
    std::this_thread::sleep_for(300ms);
    const double c0 = CpuSeconds(pid);
    std::this_thread::sleep_for(3s);
    const double c1 = CpuSeconds(pid);
    std::this_thread::sleep_for(2s);
    const double c2 = CpuSeconds(pid);
    std::this_thread::sleep_for(10s);
    const double c3 = CpuSeconds(pid);
    state.counters["deal_core_pct"] = (c1 - c0) / 3.0 * 100;
    state.counters["rest_core_pct"] = (c3 - c2) / 10.0 * 100;
    state.counters["peak_MiB"] = PeakMiB(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  fs::remove_all(save);
}
BENCHMARK(BM_WindowDealAndRest)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The map at rest in a window after a later start: its decorations move, nothing else does. The
// first start is made headless (it lands on the table), so the window opens on the map. With a
// window the day's sign-in offer is left open, as a player would find it; without, the first start
// marks the offer as already made today (a last day ahead of today is brought back to today).
void WindowMapAtRest(benchmark::State& state, bool signInOpen) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run under Xvfb)");
    return;
  }
  const fs::path save = FreshSave(signInOpen ? "tp-bench-window-map" : "tp-bench-window-map-bare");
  const std::string noOffer = signInOpen ? "" : "prefs set QianDaoLastDay int 2000000000\\n";
  // Past the loading screen's start, or the window's start would still be the first (the table).
  const std::string first = "printf '" + noOffer + "frames 1\\nadvance 3\\nquit\\n' | '" + bench::GameBin() +
                            "' --headless --drive --data '" + bench::GameData() + "' --save '" + save.string() +
                            "' > /dev/null 2>&1";
  if (std::system(first.c_str()) != 0) {
    state.SkipWithError("the first start failed");
    return;
  }
  for (auto _ : state) {
    const pid_t pid = StartWindow(save);
    using namespace std::chrono_literals;
    // Loading (2 s), the map's opening moves (without the offer, the camera's flight over the
    // line lasts until some 8 s); then ten seconds at rest.
    std::this_thread::sleep_for(signInOpen ? 6s : 9s);
    const double c0 = CpuSeconds(pid);
    std::this_thread::sleep_for(10s);
    const double c1 = CpuSeconds(pid);
    state.counters["rest_core_pct"] = (c1 - c0) / 10.0 * 100;
    state.counters["peak_MiB"] = PeakMiB(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  fs::remove_all(save);
}

void BM_WindowMapAtRest(benchmark::State& state) { WindowMapAtRest(state, true); }
BENCHMARK(BM_WindowMapAtRest)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The main case of the map's goal: nothing open over it.
void BM_WindowMapAtRestNoWindow(benchmark::State& state) { WindowMapAtRest(state, false); }
BENCHMARK(BM_WindowMapAtRestNoWindow)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
