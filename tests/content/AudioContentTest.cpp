// The generated sounds: every name the game plays has a clip, the clips are sane to listen to,
// the music loops join without a seam, and the generator makes the same bytes every time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <set>
#include <sstream>
#include <thread>

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/WavFile.h"
#include "engine/core/DataFolder.h"
#include "engine/store/MemoryStore.h"
#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"
#include "tools/audio/AudioGenerator.h"
#include "tools/audio/OggVorbis.h"

namespace {

const std::filesystem::path kSounds = std::filesystem::path(TP_DATA_DIR) / "myMP3";

bool IsMusic(const std::string& name) {
  const auto music = game::Sound::AllMusic();
  return std::find(music.begin(), music.end(), name) != music.end();
}

// Music is Ogg Vorbis, effects WAV.
std::filesystem::path ClipPath(const std::string& name) { return kSounds / (name + (IsMusic(name) ? ".ogg" : ".wav")); }

// Samples, and the format as the file says it.
std::vector<int16_t> Raw(const std::string& name, tp::WavInfo& info) {
  if (!IsMusic(name)) return tp::WavFile::ReadSamples16(ClipPath(name), &info);
  const auto bytes = tp::DataFolder::ReadBytes(ClipPath(name));
  if (!bytes) throw std::runtime_error(ClipPath(name).string() + ": cannot be read");
  auto samples = tools::audio::DecodeOggVorbis(*bytes, &info.sampleRate, &info.channels);
  info.bitsPerSample = 16;
  info.dataBytes = samples.size() * 2;
  return samples;
}

std::vector<float> Samples(const std::string& name) {
  tp::WavInfo info;
  const auto raw = Raw(name, info);
  std::vector<float> out(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) out[i] = raw[i] / 32768.0f;
  return out;
}

double Db(double v) { return 20.0 * std::log10(std::max(v, 1e-9)); }

double Rms(const std::vector<float>& x, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(x[i]) * x[i];
  return std::sqrt(sum / double(std::max<size_t>(1, to - from)));
}

// The strongest semitone between MIDI 50 and 100 over [from, to) seconds (Goertzel per note).
int StrongestNote(const std::vector<float>& x, double from, double to) {
  const size_t a = size_t(from * 44100), b = std::min(x.size(), size_t(to * 44100));
  int best = 0;
  double bestPower = -1;
  for (int midi = 50; midi <= 100; ++midi) {
    const double w = 2 * std::numbers::pi * 440.0 * std::pow(2.0, (midi - 69) / 12.0) / 44100;
    double s1 = 0, s2 = 0;
    for (size_t i = a; i < b; ++i) {
      const double s = x[i] + 2 * std::cos(w) * s1 - s2;
      s2 = s1;
      s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
    if (power > bestPower) bestPower = power, best = midi;
  }
  return best;
}

std::vector<std::string> AllNames() {
  auto names = game::Sound::AllEffects();
  for (auto& m : game::Sound::AllMusic()) names.push_back(m);
  return names;
}

TEST(AudioContent, EveryGameSoundHasAClipThatLoadsAndPlays) {
  const auto names = AllNames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name is listed twice";
  const auto made = tools::audio::RecipeNames(std::filesystem::path(TP_SOURCE_DIR) / "content");
  EXPECT_EQ(std::set<std::string>(made.begin(), made.end()), std::set<std::string>(names.begin(), names.end()))
      << "the recipes and the game's sound list must name the same sounds";

  tp::DataFolder::SetRoot(TP_DATA_DIR);
  tp::PreferenceStore::Install(std::make_unique<tp::MemoryStore>());
  auto device = std::make_unique<tp::NullAudioDevice>();
  auto* null = device.get();
  tp::AudioDevice::Install(std::move(device));
  game::AudioManage::Reset();
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(std::filesystem::exists(ClipPath(name)));
    tp::WavInfo info;
    const auto samples = Raw(name, info);
    EXPECT_EQ(info.sampleRate, 44100);
    EXPECT_EQ(info.bitsPerSample, 16);
    EXPECT_EQ(info.channels, 1);
    auto clip = game::AudioManage::GetClip(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->Length(), 0.02);
    // The length the game reads without decoding is the length of the samples.
    EXPECT_NEAR(clip->Length(), double(samples.size()) / 44100, 1e-6);
    game::AudioManage::Play2DME(name);
    ASSERT_FALSE(null->Played().empty());
    EXPECT_EQ(null->Played().back().name, name);
  }
  game::AudioManage::Reset();
  tp::AudioDevice::Install(nullptr);
}

TEST(AudioContent, EffectsAreShortCleanAndEvenlyLoud) {
  for (const auto& name : game::Sound::AllEffects()) {
    SCOPED_TRACE(name);
    const auto x = Samples(name);
    ASSERT_GT(x.size(), 441u);
    EXPECT_LT(x.size(), 4u * 44100) << "effects stay short";
    float peak = 0;
    double mean = 0;
    for (float v : x) peak = std::max(peak, std::fabs(v)), mean += v;
    mean /= double(x.size());
    EXPECT_LE(Db(peak), -0.95);
    EXPECT_GE(Db(peak), -20.0) << "far too quiet";
    // Loudness over the part that sounds (the first 80% holds the body of every effect).
    const double rms = Db(Rms(x, 0, x.size() * 8 / 10));
    EXPECT_GT(rms, -30.0);
    EXPECT_LT(rms, -12.0);
    EXPECT_LT(std::fabs(mean), 0.005) << "no DC offset";
    // Faded edges: no click when the clip starts or stops.
    EXPECT_LT(std::fabs(x.front()), 0.01f);
    EXPECT_LT(std::fabs(x.back()), 0.01f);
  }
}

TEST(AudioContent, ComboSoundsRiseAlongTheScale) {
  int previous = 0;
  for (int n = 1; n <= game::Sound::kComboCount; ++n) {
    const int note = StrongestNote(Samples(game::Sound::Combo(n)), 0.03, 0.2);
    EXPECT_GT(note, previous) << "combo " << n;
    EXPECT_LE(note - previous, previous ? 2 : 127) << "combo " << n << " leaps beyond a scale step";
    previous = note;
  }
}

TEST(AudioContent, MusicLoopsForAMinuteWithoutASeam) {
  for (const auto& name : game::Sound::AllMusic()) {
    SCOPED_TRACE(name);
    const auto x = Samples(name);
    EXPECT_GE(x.size(), 60u * 44100);
    std::vector<float> steps(x.size() - 1);
    for (size_t i = 0; i + 1 < x.size(); ++i) steps[i] = std::fabs(x[i + 1] - x[i]);
    // A loop point on an attack is heard as a click even though the waveform is continuous:
    // the join must be calmer than half of the loop's own steps.
    auto median = steps.begin() + static_cast<long>(steps.size() / 2);
    std::nth_element(steps.begin(), median, steps.end());
    EXPECT_LE(std::fabs(x.front() - x.back()), *median) << "the loop point jumps";
    // Neither end fades away, which would hide a seam as a dip instead.
    const double whole = Rms(x, 0, x.size());
    const size_t edge = 44100 / 10;
    EXPECT_GT(Db(Rms(x, 0, edge)), Db(whole) - 30);
    EXPECT_GT(Db(Rms(x, x.size() - edge, x.size())), Db(whole) - 30);
    EXPECT_LE(Db(*std::max_element(x.begin(), x.end())), -0.95);
  }
}

// The build generated the data folder once already; a second run here, with its own split of the
// work between threads, must give the same bytes.
TEST(AudioContent, TheGeneratorMakesTheSameBytesEveryRun) {
  tools::GenerateContext ctx;
  ctx.contentDir = std::filesystem::path(TP_SOURCE_DIR) / "content";
  ctx.outDir = std::filesystem::temp_directory_path() / ("tp_audio_gen_" + std::to_string(::getpid()));
  ctx.jobs = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
  tools::audio::GenerateAudio(ctx);
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(ctx.outDir / "myMP3")) {
    ++files;
    SCOPED_TRACE(e.path().filename().string());
    const auto again = tp::DataFolder::ReadBytes(e.path());
    const auto built = tp::DataFolder::ReadBytes(kSounds / e.path().filename());
    ASSERT_TRUE(again && built);
    EXPECT_TRUE(*again == *built) << "differs from the build's run";
  }
  EXPECT_EQ(files, AllNames().size());
  std::filesystem::remove_all(ctx.outDir);
}

}  // namespace
