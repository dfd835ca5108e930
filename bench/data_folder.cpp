// What the game ships and what its pictures cost once decoded. Goal: the data folder at most
// 35 MB (10^6 bytes). The counters split it by kind; decoded_atlases_MiB is every atlas image at
// 4 bytes a pixel, as the game holds it after decoding.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/GameBinary.h"

namespace {
namespace fs = std::filesystem;

// Width times height from a PNG's header (0 when it is not one).
uint64_t PngPixels(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return 0;
  auto be = [&](int at) {
    return uint64_t(h[at]) << 24 | uint64_t(h[at + 1]) << 16 | uint64_t(h[at + 2]) << 8 | h[at + 3];
  };
  return be(16) * be(20);
}

void BM_DataFolderSize(benchmark::State& state) {
  const fs::path data = bench::GameData();
  uint64_t total = 0, music = 0, effects = 0, atlases = 0, levels = 0, decoded = 0;
  for (auto _ : state) {
    total = music = effects = atlases = levels = decoded = 0;
    for (const auto& e : fs::recursive_directory_iterator(data)) {
      if (!e.is_regular_file()) continue;
      const uint64_t size = e.file_size();
      const fs::path rel = fs::relative(e.path(), data);
      const std::string top = rel.begin()->string(), ext = rel.extension().string();
      total += size;
      if (top == "myMP3") (ext == ".ogg" ? music : effects) += size;
      if (top == "a" || top == "b" || top == "c" || top == "d") levels += size;
      if (rel.parent_path() == fs::path("resources") / "Atlas" && ext == ".png") {
        atlases += size;
        decoded += PngPixels(e.path()) * 4;
      }
    }
  }
  state.counters["total_MB"] = double(total) / 1e6;
  state.counters["music_MB"] = double(music) / 1e6;
  state.counters["effects_MB"] = double(effects) / 1e6;
  state.counters["atlases_MB"] = double(atlases) / 1e6;
  state.counters["levels_MB"] = double(levels) / 1e6;
  state.counters["decoded_atlases_MiB"] = double(decoded) / (1024.0 * 1024.0);
}
BENCHMARK(BM_DataFolderSize)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
