// The one file layer: reads of the data folder behave, and no game or engine code opens a data
// file (or writes a file) any other way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "engine/core/DataFolder.h"

namespace tp {
namespace {
namespace fs = std::filesystem;

class DataFolderFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tp_datafolder_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "a");
    oldRoot_ = DataFolder::Root();
    DataFolder::SetRoot(dir_);
  }
  void TearDown() override {
    DataFolder::SetRoot(oldRoot_);
    fs::remove_all(dir_);
  }
  void Write(const std::string& relative, const std::string& bytes) {
    std::ofstream(dir_ / relative, std::ios::binary) << bytes;
  }
  fs::path dir_, oldRoot_;
};

TEST_F(DataFolderFiles, ReadsWholeFilesByteForByteAndRefusesWhatIsNotAFile) {
  const std::string binary("\x00\r\n\x1a\xff level", 10);
  Write("a/a001", binary);
  Write("empty", "");
  EXPECT_EQ(DataFolder::ReadBytes(DataFolder::File("a/a001")), binary);
  EXPECT_EQ(DataFolder::ReadBytes(DataFolder::File("empty")), std::string());
  for (const char* absent : {"a/a002", "a", "nowhere/a001"}) {
    SCOPED_TRACE(absent);
    EXPECT_FALSE(DataFolder::ReadBytes(DataFolder::File(absent)));
    EXPECT_FALSE(DataFolder::Exists(DataFolder::File(absent)));
  }
  EXPECT_TRUE(DataFolder::Exists(DataFolder::File("a/a001")));
}

TEST(DataFolder, AnEmptyRootNamesFilesRelativelyAsPackedAssetsAreNamed) {
  const fs::path old = DataFolder::Root();
  DataFolder::SetRoot("");
  EXPECT_EQ(DataFolder::File("a/a001").generic_string(), "a/a001");
  EXPECT_EQ(DataFolder::Resource("UI/RewardUI", ".json").generic_string(), "resources/UI/RewardUI.json");
  DataFolder::SetRoot(old);
}

// ---- The check over the sources ----

// Ways to reach a file without the layer. The SDL loaders taking an SDL_RWops (IMG_Load_RW,
// TTF_OpenFontRW, Mix_LoadWAV_RW) are the allowed forms.
const std::regex& ForbiddenFileAccess() {
  static const std::regex re(
      R"(\b(std::)?(i|o)?fstream\b|\bf?open\s*\(|\bSDL_RWFromFile\b|\bSDL_LoadFile\b|\bSDL_LoadBMP\b|\bSDL_LoadWAV\b|)"
      R"(\bIMG_Load\s*\(|\bIMG_Save\w*|\bTTF_OpenFont(Index)?\s*\(|\bMix_LoadWAV\s*\(|\bMix_LoadMUS\s*\(|)"
      R"(\bsqlite3_open\w*|\bfilesystem::(exists|is_regular_file|file_size|\w*directory_iterator|)"
      R"(create_directories|create_directory|rename|remove|remove_all|copy|copy_file)\b)");
  return re;
}

// The findings of one source text, comments and the `permitted` forms left out ("file:line: text").
std::vector<std::string> Findings(const std::string& file, const std::string& text, const std::string& permitted = "") {
  const std::regex allowed(permitted.empty() ? std::string("$^") : permitted);
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  bool inBlock = false;
  for (int n = 1; std::getline(in, line); ++n) {
    std::string code;
    for (size_t i = 0; i < line.size(); ++i) {
      if (inBlock) {
        if (line.compare(i, 2, "*/") == 0) inBlock = false, ++i;
      } else if (line.compare(i, 2, "/*") == 0) {
        inBlock = true, ++i;
      } else if (line.compare(i, 2, "//") == 0) {
        break;
      } else {
        code += line[i];
      }
    }
    if (code.rfind("#include", 0) == 0) continue;  // using a file is what counts
    code = std::regex_replace(code, allowed, " ");
    if (std::regex_search(code, ForbiddenFileAccess())) out.push_back(file + ":" + std::to_string(n) + ": " + line);
  }
  return out;
}

TEST(DataFolder, TheSourceCheckTellsFileAccessFromItsLookalikes) {
  struct Case {
    const char* line;
    bool flagged;
  } cases[] = {
      {"std::ifstream in(path, std::ios::binary);", true},
      {"FILE* f = fopen(name, \"rb\");", true},
      {"SDL_Surface* s = IMG_Load(path.c_str());", true},
      {"font = TTF_OpenFont(file, size);", true},
      {"Mix_Chunk* c = Mix_LoadWAV(file);", true},
      {"if (std::filesystem::exists(path)) {", true},
      {"std::ofstream(out) << bytes;", true},
      {"IMG_SavePNG(surface, name);", true},
      {"SDL_Surface* s = IMG_Load_RW(rw.release(), 1);", false},
      {"font = TTF_OpenFontRW(rw.release(), 1, size);", false},
      {"Mix_Chunk* c = Mix_LoadWAV_RW(rw.release(), 1);", false},
      {"auto bytes = DataFolder::ReadBytes(DataFolder::File(name));", false},
      {"bool open = window.IsOpen();  // not std::ifstream", false},
      {"/* IMG_Load(path) */ int x = 0;", false},
      {"#include <fstream>", false},
      {"OpenUI(name);", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Findings("f.cpp", c.line).size(), c.flagged ? 1u : 0u) << c.line;
  // A file allowed one form of access is still caught using another.
  const std::string urandom = R"(std::ifstream f\("/dev/urandom")";
  EXPECT_TRUE(Findings("r.cpp", "std::ifstream f(\"/dev/urandom\", std::ios::binary);", urandom).empty());
  EXPECT_EQ(Findings("r.cpp", "std::ifstream f(\"/dev/urandom\"); std::ifstream g(level);", urandom).size(), 1u);
}

TEST(DataFolder, GameAndEngineCodeReachFilesOnlyThroughTheLayerOrTheSaveFolder) {
  // The only places allowed a file of their own, what exactly they may do, and why.
  const std::map<std::string, std::string> allowed = {
      {"engine/core/DataFolder.cpp", R"(\bSDL_RWFromFile\b)"},           // the layer itself
      {"engine/core/Random.cpp", R"(std::ifstream f\("/dev/urandom")"},  // the system's random source
      // The sound libraries' own errors go to /dev/null while the device is probed.
      {"engine/audio/SdlAudioDevice.cpp", R"(open\("/dev/null", O_WRONLY\))"},
      // Searches the system font folders; opening a font goes through the layer.
      {"engine/gfx/FontLibrary.cpp", R"(filesystem::recursive_directory_iterator)"},
      // The save: one file, its journal and damaged copies kept aside, all in the save folder.
      {"engine/store/SqliteStore.cpp",
       R"(\bsqlite3_open_v2\b|filesystem::(create_directories|exists|rename|is_regular_file|file_size)\b)"},
      // The level editor's own files (a developer tool): written beside the target and renamed
      // over it, or written through when the target is a pipe or a device.
      {"game/data/EditorLevelText.cpp",
       R"(std::ofstream out\(path, std::ios::binary \| mode\)|fs::(create_directories|rename|remove|status)\b)"},
      // Replay files named on the command line; the content hash walks the data folder's names
      // (the bytes come through the layer).
      {"engine/app/Replay.cpp",
       R"(std::ifstream in\(file, std::ios::binary\)|: out_\(file, |filesystem::recursive_directory_iterator\b)"},
      {"engine/app/Replay.h", R"(std::ofstream out_;)"},
      // Screenshots the driver asks for, into the file it names; whether the machine has a
      // graphics device at all.
      {"engine/gfx/Renderer.cpp",
       R"re(\bIMG_SavePNG\b|filesystem::create_directories\b|filesystem::exists\("/dev/(dri|nvidia0)")re"},
  };
  const fs::path root = TP_SOURCE_DIR;
  std::vector<std::string> found;
  size_t scanned = 0;
  for (const char* top : {"engine", "game", "app"}) {
    for (const auto& e : fs::recursive_directory_iterator(root / top)) {
      const auto ext = e.path().extension();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      const std::string rel = fs::relative(e.path(), root).generic_string();
      ++scanned;
      std::ifstream in(e.path());
      std::stringstream text;
      text << in.rdbuf();
      auto permitted = allowed.find(rel);
      for (auto& f : Findings(rel, text.str(), permitted == allowed.end() ? "" : permitted->second))
        found.push_back(std::move(f));
    }
  }
  ASSERT_GT(scanned, 0u) << "no sources under " << root;
  std::string report;
  for (const auto& f : found) report += "\n  " + f;
  EXPECT_TRUE(found.empty()) << "open data files with DataFolder::Open or ReadBytes, write only the save:" << report;
}

}  // namespace
}  // namespace tp
