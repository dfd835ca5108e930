/*
 * Turns the JSON recipes into packed sprite sheets in three stages: recipes are read and checked
 * on the calling thread, all sprites are drawn in parallel, then the atlases are packed and
 * written in parallel. The stages share one list of atlas jobs, where each sprite job carries its
 * parameters in and its finished picture out. Drawing has to end before packing starts, because
 * packing sorts and places sprites by the size of their pictures. An error in any stage ends the
 * run as an exception that is given the file, and while drawing also the sprite, it came from.
 */
#include "tools/art/ArtGenerator.h"
#include "tools/cli/SourceFiles.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace tools::art {
namespace {
// Built on the first call and only read afterwards, so the drawing threads can look routines up
// without a lock.
const RoutineTable& Routines() {
  static const RoutineTable table = [] {
    RoutineTable t;
    AddCardRoutines(t);
    AddIconRoutines(t);
    AddUiRoutines(t);
    AddBackgroundRoutines(t);
    AddFigureRoutines(t);
    return t;
  }();
  return table;
}

// The image stays 0 by 0 until the drawing pass fills it in; WriteAtlas relies on that having
// happened.
struct SpriteJob {
  std::string name;
  nlohmann::json params;
  std::filesystem::path recipeFile;
  Canvas image{0, 0};
};

struct AtlasJob {
  std::string name;
  std::filesystem::path recipeFile;
  float pixelsPerUnit = 100;
  int width = 2048;
  int padding = 2;
  std::vector<SpriteJob> sprites;
};

// Recipe files in name order, so atlases always come out in the same order.
std::vector<std::filesystem::path> RecipeFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::is_directory(dir)) throw std::runtime_error(dir.string() + ": no art recipes");
  // The palette sits in the same folder but is no recipe. Directory iteration has no set order,
  // hence the sort below.
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".json" && e.path().filename() != "palette.json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

Palette ReadPalette(const std::filesystem::path& dir) {
  Palette pal;
  auto file = dir / "palette.json";
  auto j = ReadJsonFile(file);
  try {
    for (auto& [k, v] : j.at("colors").items()) pal.Add(k, ParseColor(v.get<std::string>()));
  } catch (const std::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
  return pal;
}

std::vector<AtlasJob> ReadRecipes(const std::filesystem::path& dir) {
  std::vector<AtlasJob> atlases;
  std::set<std::string> seen;
  for (auto& file : RecipeFiles(dir)) {
    auto j = ReadJsonFile(file);
    try {
      for (auto& a : j.at("atlases")) {
        AtlasJob job;
        job.name = a.at("name").get<std::string>();
        job.recipeFile = file;
        // Checked across all recipe files, not per file, because the atlas name becomes the output
        // file name and a second one would overwrite the first.
        if (!seen.insert(job.name).second) throw std::runtime_error("atlas '" + job.name + "' defined twice");
        job.pixelsPerUnit = a.value("pixelsPerUnit", 100.f);
        job.width = a.value("width", 2048);
        job.padding = a.value("padding", 2);
        std::set<std::string> names;
        // Checks one sprite and queues it. Names need to be unique only within their atlas, where
        // they are the keys of the index. Checking the routine and size here makes a bad recipe
        // fail before anything is drawn.
        auto add = [&](std::string name, nlohmann::json params) {
          if (!names.insert(name).second)
            throw std::runtime_error("sprite '" + name + "' listed twice in atlas '" + job.name + "'");
          std::string draw = params.at("draw").get<std::string>();
          if (!Routines().count(draw))
            throw std::runtime_error("sprite '" + name + "': unknown draw routine '" + draw + "'");
          auto size = params.at("size");
          // Only the width has an upper bound: the sheet's width is fixed, while its height grows
          // with what is packed.
          if (size.size() != 2 || size[0].get<int>() <= 0 || size[1].get<int>() <= 0 || size[0].get<int>() > job.width)
            throw std::runtime_error("sprite '" + name + "': bad size");
          job.sprites.push_back({std::move(name), std::move(params), file});
        };
        for (auto& s : a.at("sprites")) {
          // Defaults of the atlas ("defaults") fill in what an entry leaves out.
          nlohmann::json params = a.value("defaults", nlohmann::json::object());
          for (auto& [k, v] : s.items()) params[k] = v;
          // One entry can stand for a numbered run: "series": "leaf" with "count": 3 queues leaf0,
          // leaf1 and leaf2, and each gets its number as "index" so the routine can tell them
          // apart.
          if (s.contains("series")) {
            int count = s.at("count").get<int>();
            for (int i = 0; i < count; ++i) {
              params["index"] = i;
              add(s.at("series").get<std::string>() + std::to_string(i), params);
            }
          } else {
            add(s.at("name").get<std::string>(), params);
          }
        }
        atlases.push_back(std::move(job));
      }
    } catch (const nlohmann::json::exception& e) {
      throw std::runtime_error(file.string() + ": " + e.what());
    } catch (const std::runtime_error& e) {
      // A message that already begins with the file's path passes unchanged, so the path isn't put
      // in front twice.
      if (std::string(e.what()).rfind(file.string(), 0) == 0) throw;
      throw std::runtime_error(file.string() + ": " + e.what());
    }
  }
  return atlases;
}

// Runs fn(i) for i in [0, n) on up to jobs threads; the first exception is rethrown.
void ParallelFor(int n, int jobs, const std::function<void(int)>& fn) {
  std::atomic<int> next{0};
  std::exception_ptr error;
  std::mutex errorMutex;
  auto worker = [&] {
    // The atomic increment hands each index to exactly one thread, and a thread that finishes
    // early simply takes the next one.
    for (int i; (i = next++) < n;) {
      try {
        fn(i);
      } catch (...) {
        std::lock_guard<std::mutex> lock(errorMutex);
        if (!error) error = std::current_exception();
        // Pushing the counter to the end stops new work from being handed out; calls already
        // running on other threads still finish.
        next = n;
      }
    }
  };
  // At least one thread and no more than there are items: 8 jobs for 3 items use 3 threads, and 0
  // jobs still use one.
  int threads = std::clamp(jobs, 1, std::max(1, n));
  std::vector<std::thread> pool;
  // SDL keeps per-thread state (its error text) that it frees itself only for threads it made.
  for (int t = 1; t < threads; ++t)
    pool.emplace_back([&worker] {
      worker();
      SDL_TLSCleanup();
    });
  // The calling thread is a worker too, which is why the pool is started from 1.
  worker();
  for (auto& t : pool) t.join();
  // Rethrown only after every join, since destroying a thread that is still joinable ends the
  // program.
  if (error) std::rethrow_exception(error);
}

// Top-left corner of the picture itself, inside its padding.
struct Placed {
  int x, y;
};

// Shelf packing, tallest first; each sprite's edge pixels are repeated into its padding so
// filtering at the sprite's border never pulls in a neighbour or transparent black.
void WriteAtlas(AtlasJob& job, const std::filesystem::path& outDir) {
  std::vector<int> order(job.sprites.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const auto &A = job.sprites[a].image, &B = job.sprites[b].image;
    // Equal heights are ordered by name, so the layout doesn't depend on the order of the recipe's
    // entries.
    return A.Height() != B.Height() ? A.Height() > B.Height() : job.sprites[a].name < job.sprites[b].name;
  });
  std::vector<Placed> at(job.sprites.size());
  int pad = job.padding, x = 0, y = 0, shelf = 0;
  for (int i : order) {
    const Canvas& img = job.sprites[i].image;
    int w = img.Width() + 2 * pad, h = img.Height() + 2 * pad;
    // With width 2048 and padding 2, sprites 1000 wide take 1004 each: two fill a shelf up to 2008
    // and the third starts the next one. The shelf's height is that of its tallest sprite, padding
    // included.
    if (x + w > job.width) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    at[i] = {x + pad, y + pad};
    x += w;
    shelf = std::max(shelf, h);
  }
  // Rounded up to a multiple of 4: 101 becomes 104, and 100 stays 100.
  int height = (y + shelf + 3) / 4 * 4;
  int width = job.width;
  std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4, 0);
  nlohmann::json sprites = nlohmann::json::object();
  for (size_t i = 0; i < job.sprites.size(); ++i) {
    auto& s = job.sprites[i];
    auto px = s.image.ToRgba8();
    int w = s.image.Width(), h = s.image.Height();
    for (int yy = -pad; yy < h + pad; ++yy)
      for (int xx = -pad; xx < w + pad; ++xx) {
        // Positions in the padding are clamped to the nearest pixel of the picture, so column -2
        // copies column 0.
        int sx = std::clamp(xx, 0, w - 1), sy = std::clamp(yy, 0, h - 1);
        int dx = at[i].x + xx, dy = at[i].y + yy;
        if (dx < 0 || dy < 0 || dx >= width || dy >= height) continue;
        std::copy_n(&px[(static_cast<size_t>(sy) * w + sx) * 4], 4, &rgba[(static_cast<size_t>(dy) * width + dx) * 4]);
      }
    // The index gives the picture without its padding.
    nlohmann::json e = {{"x", at[i].x}, {"y", at[i].y}, {"w", w}, {"h", h}};
    e["pivot"] = s.params.value("pivot", nlohmann::json::array({0.5, 0.5}));
    if (s.params.contains("border")) e["border"] = s.params["border"];
    sprites[s.name] = e;
  }
  nlohmann::json index = {{"image", job.name + ".png"}, {"pixelsPerUnit", job.pixelsPerUnit}, {"sprites", sprites}};
  auto dir = outDir / "resources" / "Atlas";
  WriteFileIfChanged(dir / (job.name + ".png"), EncodePng(rgba, width, height));
  WriteFileIfChanged(dir / (job.name + ".json"), index.dump(1) + "\n");
}
}  // namespace

Rgba Palette::Get(const std::string& nameOrHex) const {
  if (!nameOrHex.empty() && nameOrHex[0] == '#') return ParseColor(nameOrHex);
  auto it = colors_.find(nameOrHex);
  if (it == colors_.end()) throw std::runtime_error("unknown colour '" + nameOrHex + "'");
  return it->second;
}

// The fallback is looked up like a recipe's own value, so it may be a palette name or a hex
// literal, and an unknown name throws.
Rgba Recipe::Color(const char* key, const char* fallback) const {
  return palette.Get(params.value(key, std::string(fallback)));
}

bool HasDrawRoutine(const std::string& name) { return Routines().count(name) != 0; }

// Reads and checks all the recipes but draws nothing and doesn't open the palette.
std::vector<std::string> AtlasNames(const std::filesystem::path& contentDir) {
  std::vector<std::string> names;
  for (auto& a : ReadRecipes(contentDir / "art")) names.push_back(a.name);
  return names;
}

void GenerateArt(const GenerateContext& ctx) {
  auto dir = ctx.contentDir / "art";
  Palette palette = ReadPalette(dir);
  auto atlases = ReadRecipes(dir);
  // These pointers reach into the atlases' sprite vectors, so nothing may be added to those
  // vectors from here on.
  std::vector<SpriteJob*> all;
  for (auto& a : atlases)
    for (auto& s : a.sprites) all.push_back(&s);
  if (IMG_Init(IMG_INIT_PNG) == 0) throw std::runtime_error(std::string("SDL_image: ") + IMG_GetError());
  ParallelFor(int(all.size()), ctx.jobs, [&](int i) {
    SpriteJob& s = *all[i];
    try {
      // A sprite "drawnAt" a larger size is drawn there and scaled down: a small picture of a big
      // sprite, the same picture at a fraction of its memory.
      const auto drawnAt = s.params.find("drawnAt");
      // A copy, because only the routine should see the larger size: s.params keeps the final
      // "size", which the scaling down below reads.
      nlohmann::json params = s.params;
      if (drawnAt != s.params.end()) params["size"] = *drawnAt;
      s.image = Routines().at(s.params.at("draw").get<std::string>())(Recipe{params, palette});
      if (drawnAt != s.params.end())
        s.image = s.image.Resized(s.params.at("size").at(0).get<int>(), s.params.at("size").at(1).get<int>());
    } catch (const std::exception& e) {
      throw std::runtime_error(s.recipeFile.string() + ": sprite '" + s.name + "': " + e.what());
    }
  });
  ParallelFor(int(atlases.size()), ctx.jobs, [&](int i) { WriteAtlas(atlases[i], ctx.outDir); });
}

namespace {
// Being a namespace-scope object, it hands the generator over during static initialisation.
GeneratorRegistrar gArt("art", 20, [](const GenerateContext& ctx) { GenerateArt(ctx); });
}  // namespace

}  // namespace tools::art
