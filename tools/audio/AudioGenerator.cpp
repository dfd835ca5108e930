#include "tools/audio/AudioGenerator.h"
#include "tools/cli/SourceFiles.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "engine/audio/WavFile.h"
#include "tools/audio/MusicRecipe.h"
#include "tools/audio/OggVorbis.h"
#include "tools/audio/SoundRecipe.h"

namespace tools::audio {
namespace {

struct Job {
  std::string name;
  std::function<Buffer(int threads)> render;
  double weight = 1;  // heavier jobs start first
  bool music = false;
};

// Music is most of the data folder as WAV (a minute of it is 5 MB); as Vorbis it is a tenth of
// that or less (mono at quality 0.2 is some 60 kbit/s). Effects stay WAV: short, and played the instant they are
// asked for. A coded stream's first and last samples carry the most coding noise, and a loop is
// heard exactly there: the piece is coded at the lowest quality whose decoded loop point is as
// calm as the music around it and whose peak stays where the mix put it.
std::string EncodeMusicLoop(const std::vector<int16_t>& pcm) {
  std::vector<int> steps;
  for (size_t i = 0; i + 1 < pcm.size(); ++i) steps.push_back(std::abs(pcm[i + 1] - pcm[i]));
  if (steps.empty()) return EncodeOggVorbis(pcm, kSampleRate, 1, 0.2f);
  auto median = steps.begin() + static_cast<long>(steps.size() / 2);
  std::nth_element(steps.begin(), median, steps.end());
  int peak = 0;
  for (int16_t v : pcm) peak = std::max(peak, std::abs(int(v)));
  const int seamLimit = std::max(std::abs(pcm.front() - pcm.back()), *median / 2);
  constexpr int kPeakLimit = 29300;  // about -0.97 dB: the headroom the mix leaves, kept
  std::string bytes;
  for (float quality : {0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f}) {
    bytes = EncodeOggVorbis(pcm, kSampleRate, 1, quality);
    const auto decoded = DecodeOggVorbis(bytes);
    if (decoded.size() != pcm.size()) continue;
    int decodedPeak = 0;
    for (int16_t v : decoded) decodedPeak = std::max(decodedPeak, std::abs(int(v)));
    if (std::abs(decoded.front() - decoded.back()) <= seamLimit && decodedPeak <= std::max(peak, kPeakLimit)) break;
  }
  return bytes;
}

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
    auto shared = std::make_shared<SoundRecipe>(std::move(recipe));
    jobs.push_back({shared->name, [shared](int) { return RenderSound(*shared); }, 1});
  }
  nlohmann::json instruments = nlohmann::json::object();
  const auto instrumentFile = contentDir / "audio" / "instruments.json";
  if (std::filesystem::exists(instrumentFile)) instruments = ReadJsonFile(instrumentFile);
  for (const auto& file : MusicFiles(contentDir)) {
    auto shared = std::make_shared<MusicRecipe>(LoadMusicRecipe(file, instruments));
    jobs.push_back({shared->name, [shared](int threads) { return RenderMusic(*shared, threads); }, 100, true});
  }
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
    for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
      try {
        const Buffer clip = jobs[i].render(musicThreads);
        const auto pcm = ToPcm16(clip);
        if (jobs[i].music) {
          WriteFileIfChanged(outDir / (jobs[i].name + ".ogg"), EncodeMusicLoop(pcm));
          std::error_code ignored;  // the WAV an older generator wrote would ship beside it
          std::filesystem::remove(outDir / (jobs[i].name + ".wav"), ignored);
        } else WriteFileIfChanged(outDir / (jobs[i].name + ".wav"), tp::WavFile::Encode16(pcm, kSampleRate, 1));
      } catch (const std::exception& e) {
        std::lock_guard lock(failureLock);
        if (!failure)
          failure = std::make_exception_ptr(std::runtime_error("audio \"" + jobs[i].name + "\": " + e.what()));
        next = jobs.size();
      }
    }
  };
  const int threads = std::clamp(ctx.jobs, 1, static_cast<int>(jobs.size()));
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

namespace {
GeneratorRegistrar gAudio("audio", 30, [](const GenerateContext& ctx) { GenerateAudio(ctx); });
}  // namespace

}  // namespace tools::audio
