// Preference store speed: the game writes the store on every change and reads it on every access,
// so both paths must be cheap. Targets: >= 20,000 durable integer writes and >= 500,000 reads a
// second. Each write is its own transaction that survives a kill of the process.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

fs::path Folder(const char* what) {
  fs::path p = fs::temp_directory_path() / ("tp-bench-store-" + std::string(what) + "-" + std::to_string(getpid()));
  fs::remove_all(p);
  return p;
}

void BM_SqliteStoreSetInt(benchmark::State& state) {
  const fs::path dir = Folder("write");
  {
    tp::SqliteStore store(dir);
    const std::string keys[] = {"Coin", "Props_Wild", "PassLevel", "GetTotalPlay", "Streak", "LevelStar12"};
    int i = 0;
    for (auto _ : state) {
      store.SetInt(keys[i % 6], i);
      ++i;
    }
    state.SetItemsProcessed(state.iterations());
    if (store.FailedWrites() != 0) state.SkipWithError("writes failed");
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_SqliteStoreSetInt)->MinTime(1.0)->UseRealTime();

void BM_SqliteStoreGetInt(benchmark::State& state) {
  const fs::path dir = Folder("read");
  {
    tp::SqliteStore store(dir);
    // A save of realistic size: a few hundred keys.
    for (int k = 0; k < 600; ++k) store.SetInt("LevelKey" + std::to_string(k), k);
    store.SetInt("Coin", 12345);
    int64_t sum = 0;
    for (auto _ : state) sum += store.GetInt("Coin", 0);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_SqliteStoreGetInt)->MinTime(1.0);

void BM_SqliteStoreGetString(benchmark::State& state) {
  const fs::path dir = Folder("reads");
  {
    tp::SqliteStore store(dir);
    for (int k = 0; k < 600; ++k) store.SetString("LevelStar" + std::to_string(k), "1,0,1");
    size_t sum = 0;
    int i = 0;
    for (auto _ : state) sum += store.GetString("LevelStar" + std::to_string(i++ % 600), "0,0,0").size();
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_SqliteStoreGetString)->MinTime(1.0);

}  // namespace
