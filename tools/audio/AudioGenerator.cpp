/*
 * Turns the recipes into a list of render jobs, one per clip, and works through it on several
 * threads that draw the next index from a shared counter. The list is built and checked for
 * duplicate names before any rendering starts, and the name listing uses the same list, so both
 * agree. The first failure stops further jobs from being handed out and is rethrown once all
 * threads have joined.
 */
#include "tools/audio/AudioGenerator.h"
#include "tools/cli/SourceFiles.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "engine/audio/WavFile.h"
#include "tools/audio/MusicRecipe.h"
#include "tools/audio/SoundRecipe.h"

namespace tools::audio {
namespace {

struct Job {
  std::string name;
  std::function<Buffer(int threads)> render;
  double weight = 1;  // heavier jobs start first
};

// A missing music folder gives an empty list. Sorting is needed because directory iteration has no
// defined order.
std::vector<std::filesystem::path> MusicFiles(const std::filesystem::path& contentDir) {
  std::vector<std::filesystem::path> files;
  const auto dir = contentDir / "audio" / "music";
  if (std::filesystem::is_directory(dir))
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<Job> Jobs(const std::filesystem::path& contentDir) {
  std::vector<Job> jobs;
  for (auto& recipe : LoadEffectRecipes(contentDir / "audio" / "effects.json")) {
    // The recipe sits behind a shared pointer so that copies of the job's function share it
    // instead of copying it.
    auto shared = std::make_shared<SoundRecipe>(std::move(recipe));
    jobs.push_back({shared->name, [shared](int) { return RenderSound(*shared); }, 1});
  }
  nlohmann::json instruments = nlohmann::json::object();
  const auto instrumentFile = contentDir / "audio" / "instruments.json";
  if (std::filesystem::exists(instrumentFile)) instruments = ReadJsonFile(instrumentFile);
  for (const auto& file : MusicFiles(contentDir)) {
    auto shared = std::make_shared<MusicRecipe>(LoadMusicRecipe(file, instruments));
    jobs.push_back({shared->name, [shared](int threads) { return RenderMusic(*shared, threads); }, 100});
  }
  // Names become file names, so two jobs with one name would write the same file, possibly at the
  // same time.
  std::set<std::string> seen;
  for (const auto& j : jobs)
    if (!seen.insert(j.name).second) throw std::runtime_error("audio recipes: \"" + j.name + "\" is made twice");
  return jobs;
}
}  // namespace

std::vector<std::string> RecipeNames(const std::filesystem::path& contentDir) {
  std::vector<std::string> names;
  for (const auto& j : Jobs(contentDir)) names.push_back(j.name);
  return names;
}

void GenerateAudio(const GenerateContext& ctx) {
  std::vector<Job> jobs = Jobs(ctx.contentDir);
  // Music (100) starts before effects (1), so a long piece isn't left to run alone at the end;
  // equal weights keep their listed order.
  std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.weight > b.weight; });
  const auto outDir = ctx.outDir / "myMP3";
  std::filesystem::create_directories(outDir);

  // A music piece is the longest job by far; its tracks render side by side on a few threads of
  // their own, bounded so that memory stays modest (one loop-long buffer per track in flight).
  const int musicThreads = std::clamp(ctx.jobs / 3, 1, 4);
  std::atomic<size_t> next{0};
  std::mutex failureLock;
  std::exception_ptr failure;
  auto worker = [&] {
    // fetch_add hands each index to just one worker, so jobs need no lock.
    for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
      try {
        const Buffer clip = jobs[i].render(musicThreads);
        const auto pcm = ToPcm16(clip);
        WriteFileIfChanged(outDir / (jobs[i].name + ".wav"), tp::WavFile::Encode16(pcm, kSampleRate, 1));
      } catch (const std::exception& e) {
        std::lock_guard lock(failureLock);
        if (!failure)
          failure = std::make_exception_ptr(std::runtime_error("audio \"" + jobs[i].name + "\": " + e.what()));
        // Moving the counter to the end makes the other workers stop after their current clip.
        next = jobs.size();
      }
    }
  };
  const int threads = std::clamp(ctx.jobs, 1, static_cast<int>(jobs.size()));
  std::vector<std::thread> pool;
  // Counting starts at 1 because the calling thread works too.
  for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  // failure is read without the lock below, which is sound because no worker is left by then.
  for (auto& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

namespace {
GeneratorRegistrar gAudio("audio", 30, [](const GenerateContext& ctx) { GenerateAudio(ctx); });
}  // namespace

}  // namespace tools::audio
