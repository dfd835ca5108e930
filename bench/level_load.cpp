// Loading one 28-card level file (read, decipher, parse into MyGameData) against the floor set by
// its libraries: the same read, nettle's decipher and a pugixml DOM parse of the plaintext.
// Target: ours at most 1.5 times the floor.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <filesystem>

#include "engine/core/DataFolder.h"
#include "engine/crypto/DesCbc.h"
#include "game/data/LevelFile.h"

namespace {
const std::filesystem::path kLevel = std::filesystem::path(TP_FIXTURES_DIR) / "dotnet" / "a001";

void LevelLoad_Ours(benchmark::State& state) {
  for (auto _ : state) {
    game::MyGameData d = game::LevelFile::Load(kLevel);
    benchmark::DoNotOptimize(d.myCardPost.data());
  }
}
BENCHMARK(LevelLoad_Ours);

void LevelLoad_DecipherAndDom(benchmark::State& state) {
  const std::string key = game::LevelFile::DefaultKey().substr(0, 8),
                    iv = game::LevelFile::DefaultVector().substr(0, 8);
  for (auto _ : state) {
    auto bytes = tp::DataFolder::ReadBytes(kLevel);
    std::string xml = tp::DesCbc::Decrypt(*bytes, key, iv);
    pugi::xml_document doc;
    auto r = doc.load_buffer(xml.data(), xml.size());
    benchmark::DoNotOptimize(r.status);
    benchmark::DoNotOptimize(doc.first_child().internal_object());
  }
}
BENCHMARK(LevelLoad_DecipherAndDom);

}  // namespace
