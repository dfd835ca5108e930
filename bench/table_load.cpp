// Loading the language table on first use: a file of 500 rows in 7 languages, read, unwrapped
// from MS-NRBF and parsed into rows. Target: under 2 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/DataFolder.h"
#include "engine/nrbf/Nrbf.h"
#include "engine/store/MemoryStore.h"
#include "game/data/UserData.h"
#include "game/lang/DataLangauge.h"

namespace {
namespace fs = std::filesystem;

fs::path MakeDataFolder() {
  fs::path dir = fs::temp_directory_path() / "tp_bench_table_load";
  fs::create_directories(dir / "GameData");
  // A title line, then the column names. Each row below brings its own leading newline, so the
  // text does not end in an empty line.
  std::string text = "languages\nKey|English|French|Spanish|Portuguese|Italian|Russian|Chinese";
  for (int i = 0; i < 500; ++i) {
    std::string k = "Text_" + std::to_string(i);
    // The French literal is split after \xa7 because a hex escape takes in every hex digit that
    // follows, and the a of "ais" is one.
    text += "\n" + k + "|Some English text " + k +
            "|Un texte en fran\xc3\xa7"
            "ais " +
            k + "|Un texto en espa\xc3\xb1ol|" +
            "Um texto em portugu\xc3\xaas|Un testo italiano|\xd0\xa2\xd0\xb5\xd0\xba\xd1\x81\xd1\x82 " + k +
            "|\xe4\xb8\xad\xe6\x96\x87\xe6\x96\x87\xe6\x9c\xac";
  }
  auto bytes = tp::nrbf::WriteDTData(text);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the folder is handed to the reader.
  std::ofstream(dir / "GameData" / "DataLangauge.data", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return dir;
}

void TableLoad_Language500x7(benchmark::State& state) {
  tp::PreferenceStore::Install(std::make_unique<tp::MemoryStore>());
  game::UserData::DB_LanguageKey(1);
  tp::DataFolder::SetRoot(MakeDataFolder());
  for (auto _ : state) {
    // Dropping the table makes the next Instance() load it from the file again. Without this only
    // the first iteration would measure a load; the cost of the release is timed too.
    game::DataLangauge::Release();
    benchmark::DoNotOptimize(game::DataLangauge::Instance().dDataObj.size());
  }
  state.counters["rows"] = static_cast<double>(game::DataLangauge::Instance().dDataObj.size());
}
BENCHMARK(TableLoad_Language500x7)->Unit(benchmark::kMicrosecond);

}  // namespace
