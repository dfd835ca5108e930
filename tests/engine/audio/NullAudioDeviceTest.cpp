/*
 * Checks an audio device that makes no sound but keeps time and a record of plays. Time moves only
 * when a test calls Update, so positions and end of play can be compared exactly, without waiting.
 * The fixture writes a one-second clip and a broken one to disk, and players made from the good
 * clip share the fixture's device, its clock and its record.
 */
#include "engine/audio/NullAudioDevice.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace {

// GoogleTest builds a new fixture for each test, so the device starts with its clock at zero and
// an empty record.
class NullAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Test processes may run side by side: each test gets its own folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("tp_null_audio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // One second of mono at 1000 Hz keeps the fixture tiny.
    std::ofstream(dir_ / "tick.wav", std::ios::binary) << tp::WavFile::Encode16(std::vector<int16_t>(1000, 0), 1000, 1);
    std::ofstream(dir_ / "broken.wav", std::ios::binary) << "not a wave";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The loop flag also picks the kind: looping players are Music and the others Effect, which the
  // record test relies on.
  std::shared_ptr<tp::AudioPlayer> Player(bool loop) {
    auto clip = device_.LoadClip(dir_ / "tick.wav", "tick");
    auto p = device_.CreatePlayer(clip, loop ? tp::AudioKind::Music : tp::AudioKind::Effect);
    p->SetLoop(loop);
    return p;
  }
  std::filesystem::path dir_;
  tp::NullAudioDevice device_;
};

// An absent file gives a null clip while an unreadable one throws, so callers can treat a missing
// sound as optional without hiding a damaged one.
TEST_F(NullAudioDeviceTest, ClipsAreNoneWhenMissingAndAnErrorWhenBroken) {
  EXPECT_EQ(device_.LoadClip(dir_ / "absent.wav", "absent"), nullptr);
  EXPECT_THROW(device_.LoadClip(dir_ / "broken.wav", "broken"), std::runtime_error);
  auto clip = device_.LoadClip(dir_ / "tick.wav", "tick");
  ASSERT_NE(clip, nullptr);
  EXPECT_DOUBLE_EQ(clip->Length(), 1.0);
}

TEST_F(NullAudioDeviceTest, PlayersKeepTimeByTheFrameSteps) {
  auto once = Player(false);
  auto loop = Player(true);
  once->Play();
  loop->Play();
  // Six steps of 0.25 pass the end of the one-second clip: the single play stops and returns to 0,
  // while the loop stands at 1.5 - 1.0 = 0.5. Quarters are exact in binary, so no rounding builds
  // up.
  for (int i = 0; i < 6; ++i) device_.Update(0.25);  // 1.5 s
  EXPECT_FALSE(once->IsPlaying()) << "a one-off play ends with its clip";
  EXPECT_DOUBLE_EQ(once->Position(), 0.0);
  EXPECT_TRUE(loop->IsPlaying());
  EXPECT_DOUBLE_EQ(loop->Position(), 0.5) << "a loop wraps around";

  loop->Pause();
  device_.Update(0.25);
  EXPECT_FALSE(loop->IsPlaying());
  EXPECT_DOUBLE_EQ(loop->Position(), 0.5) << "a pause keeps the place";
  loop->Play();
  EXPECT_DOUBLE_EQ(loop->Position(), 0.0) << "play starts from the beginning";
  device_.Update(0.25);
  loop->Stop();
  EXPECT_FALSE(loop->IsPlaying());
  EXPECT_DOUBLE_EQ(loop->Position(), 0.0);
}

TEST_F(NullAudioDeviceTest, EveryPlayIsRecordedWithItsTimeAndKind) {
  auto effect = Player(false);
  auto music = Player(true);
  effect->Play();
  device_.Update(0.5);
  music->Play();
  effect->Play();
  const auto played = device_.Played();
  // A fatal check, because the lines below index the first three entries.
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].name, "tick");
  EXPECT_DOUBLE_EQ(played[0].time, 0.0);
  EXPECT_EQ(played[0].kind, tp::AudioKind::Effect);
  EXPECT_DOUBLE_EQ(played[1].time, 0.5);
  EXPECT_EQ(played[1].kind, tp::AudioKind::Music);
  EXPECT_EQ(played[2].kind, tp::AudioKind::Effect);
  device_.ClearPlayed();
  EXPECT_TRUE(device_.Played().empty());
}

TEST_F(NullAudioDeviceTest, APlayerMayOutliveItsDevice) {
  std::shared_ptr<tp::AudioPlayer> survivor;
  {
    // The device dies at the end of this block while its player lives on, so Play must cope with
    // having no device to report to.
    tp::NullAudioDevice shortLived;
    survivor = shortLived.CreatePlayer(shortLived.LoadClip(dir_ / "tick.wav", "tick"), tp::AudioKind::Effect);
  }
  survivor->Play();  // nothing to record into any more, and nothing to crash on
  EXPECT_TRUE(survivor->IsPlaying());
}

}  // namespace
