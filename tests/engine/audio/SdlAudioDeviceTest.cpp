/*
 * Checks how tp::AudioDevice::Open chooses between the "sdl" and "null" devices, and how players
 * behave on the SDL one. The choice depends on the argument and on SDL_AUDIODRIVER, which is
 * shared by the whole process, so each test sets or unsets it before opening a device. The fixture
 * gives each test its own folder with a short clip, and an empty log.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

namespace {

class SdlAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tp_sdl_audio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // 44100 mono samples at 44100 Hz last 44100 / 44100 = 1 second, the length the player test
    // expects.
    std::ofstream(dir_ / "hum.wav", std::ios::binary)
        << tp::WavFile::Encode16(std::vector<int16_t>(44100, 100), 44100, 1);
    tp::Log::Clear();
  }
  void TearDown() override {
    // One test unsets the variable, so the dummy driver is put back for whatever runs next in this
    // process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(SdlAudioDeviceTest, HeadlessOrWithoutOutputTheSilentDeviceIsUsed) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(tp::AudioDevice::Open(true)->DeviceName(), "null");
  EXPECT_TRUE(tp::Log::Lines().empty()) << "choosing the silent device for a headless run is no warning";

  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_EQ(tp::AudioDevice::Open(false)->DeviceName(), "null");
  // SetUp cleared the log and the headless open added nothing, so this one line comes from the
  // unknown driver.
  ASSERT_EQ(tp::Log::Lines().size(), 1u);
  EXPECT_TRUE(tp::Log::Contains("the game runs silent"));
}

// The real probe, as a start in a window makes it: on a machine without sound the terminal gets
// one line, not the sound libraries' own errors; with sound, nothing at all.
TEST_F(SdlAudioDeviceTest, TheRealProbeSaysInOneLineThatTheGameRunsSilent) {
  unsetenv("SDL_AUDIODRIVER");
  const std::filesystem::path err = dir_ / "stderr.txt";
  std::fflush(stderr);
  // Keeps the real stderr for restoring. Redirecting the descriptor, not the C++ stream, also
  // catches text that libraries write directly.
  const int saved = dup(STDERR_FILENO);
  const int file = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  dup2(file, STDERR_FILENO);
  close(file);
  const std::string name(tp::AudioDevice::Open(false)->DeviceName());
  // Buffered text must reach the file before the descriptor is switched back, or it would be
  // missing from the capture.
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::stringstream read;
  read << std::ifstream(err).rdbuf();
  const std::string text = read.str();
  if (name == "sdl") {
    EXPECT_EQ(text, "");
  } else {
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("warning: no sound device (", 0), 0u) << text;
    EXPECT_NE(text.find("): the game runs silent\n"), std::string::npos) << text;
  }
}

TEST_F(SdlAudioDeviceTest, MusicPlayersSoundTogetherAndEffectsCanBeCutOff) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto device = tp::AudioDevice::Open(false);
  ASSERT_EQ(device->DeviceName(), "sdl");
  EXPECT_EQ(device->LoadClip(dir_ / "absent.wav", "absent"), nullptr);
  auto clip = device->LoadClip(dir_ / "hum.wav", "hum");
  ASSERT_NE(clip, nullptr);
  EXPECT_DOUBLE_EQ(clip->Length(), 1.0);

  auto first = device->CreatePlayer(clip, tp::AudioKind::Music);
  auto second = device->CreatePlayer(clip, tp::AudioKind::Music);
  first->SetLoop(true);
  second->SetLoop(true);
  first->Play();
  second->Play();
  EXPECT_TRUE(first->IsPlaying());
  EXPECT_TRUE(second->IsPlaying()) << "a cross-fade needs two pieces at once";
  first->Pause();
  EXPECT_FALSE(first->IsPlaying());
  EXPECT_TRUE(second->IsPlaying());

  auto effect = device->CreatePlayer(clip, tp::AudioKind::Effect);
  effect->Play();
  effect->SetVolume(0.5f);
  EXPECT_TRUE(effect->IsPlaying());
  effect->Stop();
  EXPECT_FALSE(effect->IsPlaying());
  // Two music plays and one effect make 3; pausing and stopping leave the record in place.
  EXPECT_EQ(device->Played().size(), 3u);
}

}  // namespace
