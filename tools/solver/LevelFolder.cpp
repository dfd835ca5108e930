/*
 * Turns a data folder into a list of levels and spreads work over threads. LoadLevels walks the
 * built-in table of lines and calls LoadLevel for 1 up to each line's count, so one missing file
 * ends the whole load. RunParallel knows nothing of levels: callers index their own list with the
 * i it hands out.
 */
#include "tools/solver/LevelFolder.h"

#include <unistd.h>
#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "game/data/LevelFile.h"

namespace tools {

const std::vector<LineInfo>& Lines() {
  static const std::vector<LineInfo> lines = {{"a", game::LevelType::Gamel, 214},
                                              {"b", game::LevelType::UI1, 200},
                                              {"c", game::LevelType::UI2, 150},
                                              {"d", game::LevelType::UI3, 600}};
  return lines;
}

const LineInfo& LineByLetter(const std::string& letter) {
  for (const LineInfo& l : Lines())
    if (l.letter == letter) return l;
  throw std::runtime_error("unknown line \"" + letter + "\" (a, b, c or d)");
}

std::filesystem::path CurveFile(const std::filesystem::path& dataDir) {
  std::filesystem::path dir = std::filesystem::absolute(dataDir).lexically_normal();
  // A trailing slash leaves an empty last part, dropped here so that "/x/data/" and "/x/data" both
  // give "/x/data-levels-curve.json".
  if (dir.filename().empty()) dir = dir.parent_path();
  return dir.parent_path() / (dir.filename().string() + "-levels-curve.json");
}

std::filesystem::path DefaultDataDir() {
#ifdef TP_DATA_DIR_DEFAULT
  // The folder this build generates or was given (a sanitizer build reads the Release one).
  return TP_DATA_DIR_DEFAULT;
#endif
  char buf[4096];
  // readlink adds no terminating zero, so one byte is kept free for it.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "data";
  buf[n] = 0;
  return std::filesystem::path(buf).parent_path().parent_path() / "data";
}

FolderLevel LoadLevel(const std::filesystem::path& dataDir, const std::string& line, int number) {
  const LineInfo& info = LineByLetter(line);
  if (number < 1 || number > info.count)
    throw std::runtime_error("line " + line + " has levels 1 to " + std::to_string(info.count));
  std::filesystem::path path = dataDir / line / game::LevelFile::FileName(line, number);
  return {line, info.family, number, game::LevelFile::Load(path)};
}

std::vector<FolderLevel> LoadLevels(const std::filesystem::path& dataDir, const std::string& line) {
  std::vector<FolderLevel> out;
  for (const LineInfo& l : Lines()) {
    if (!line.empty() && l.letter != line) continue;
    for (int n = 1; n <= l.count; ++n) out.push_back(LoadLevel(dataDir, l.letter, n));
  }
  // Nothing loaded means the letter matched no line; LineByLetter then throws the error naming it.
  if (out.empty()) LineByLetter(line);
  return out;
}

void RunParallel(size_t count, int jobs, const std::function<void(size_t, Solver&)>& work) {
  std::atomic<size_t> next{0};
  std::mutex lock;
  std::exception_ptr error;
  auto run = [&] {
    Solver solver;
    for (size_t i; (i = next.fetch_add(1)) < count;) {
      try {
        work(i, solver);
      } catch (...) {
        std::lock_guard<std::mutex> g(lock);
        // The other items still run after a failure; the first exception caught is kept and
        // rethrown once all threads have joined.
        if (!error) error = std::current_exception();
      }
    }
  };
  std::vector<std::thread> threads;
  // The calling thread works too: jobs 4 starts 3 threads, jobs 1 or less none.
  for (int k = 1; k < std::max(1, jobs); ++k) threads.emplace_back(run);
  run();
  for (auto& t : threads) t.join();
  if (error) std::rethrow_exception(error);
}

}  // namespace tools
