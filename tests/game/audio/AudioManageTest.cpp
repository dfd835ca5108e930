/*
 * Tests the game's music and effect calls against a device that makes no sound but lists what was
 * started, so playback can be checked by name, position and volume. A test calls AudioManage,
 * moves time on with Frames, then reads the players kept in AudioManage's static containers or the
 * device's list. Those statics outlive a test, so the fixture resets them on both sides of it. The
 * clips are silent files in a temporary folder, which lets a test add or break one halfway
 * through.
 */
#include "game/audio/AudioManage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/app/Engine.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/WavFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/MemoryStore.h"

namespace {

using game::AudioManage;

// A data folder with two short effects and two music pieces (at 1000 Hz, so the files stay tiny).
class AudioManageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name and the process id keep apart tests that run at the same time in separate
    // processes.
    dir_ = std::filesystem::temp_directory_path() /
           ("tp_audiomanage_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "myMP3");
    WriteClip("按钮", 0.5);
    WriteClip("爆炸前的提示", 0.4);
    WriteClip("地图界面", 2.0);
    WriteClip("游戏中", 2.0);
    tp::DataFolder::SetRoot(dir_);
    tp::PreferenceStore::Install(std::make_unique<tp::MemoryStore>());
    // Installing the device hands over its ownership, so a plain pointer is taken first. It stays
    // good until TearDown installs nullptr.
    auto device = std::make_unique<tp::NullAudioDevice>();
    device_ = device.get();
    tp::AudioDevice::Install(std::move(device));
    AudioManage::Reset();
    engine_ = std::make_unique<tp::Engine>();
    tp::Log::Clear();
  }
  void TearDown() override {
    // AudioManage lets go of its players while the engine and the device still exist; the device
    // goes after both.
    AudioManage::Reset();
    engine_.reset();
    tp::AudioDevice::Install(nullptr);
    std::filesystem::remove_all(dir_);
  }
  void WriteClip(const std::string& name, double seconds) {
    // At 1000 Hz one sample is a millisecond: 0.4 s gives 400 zero samples, and the tests count on
    // these lengths.
    std::ofstream(dir_ / "myMP3" / (name + ".wav"), std::ios::binary)
        << tp::WavFile::Encode16(std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 0), 1000, 1);
  }
  // Frames of 1/30 s, as the headless engine runs them; the device keeps the same time.
  void Frames(int n) {
    // The engine and the device have separate clocks. Stepping both by the same 1/30 s keeps play
    // positions in line with the fades, so 3 frames are 0.1 s for each of them.
    for (int i = 0; i < n; ++i) {
      engine_->StepFrames(1);
      device_->Update(tp::Engine::kFixedStep);
    }
  }
  tp::AudioPlayer& Music(const std::string& name) { return *AudioManage::catAudioSMP.at(name); }
  std::vector<std::string> PlayedNames() const {
    std::vector<std::string> v;
    for (const auto& r : device_->Played()) v.push_back(r.name);
    return v;
  }

  std::filesystem::path dir_;
  tp::NullAudioDevice* device_ = nullptr;
  std::unique_ptr<tp::Engine> engine_;
};

// Only a stored 1 means on, and a missing entry counts as on too. The setters write 1 or 0, so
// what they store reads back as the same switch.
TEST_F(AudioManageTest, SwitchesAreOnUnlessStoredAsSomethingOtherThanOne) {
  EXPECT_TRUE(AudioManage::orMusic());
  EXPECT_TRUE(AudioManage::orMusicEffect());
  struct Case {
    int stored;
    bool on;
  } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& c : cases) {
    tp::PreferenceStore::Current().SetInt("Music", c.stored);
    tp::PreferenceStore::Current().SetInt("MusicEffect", c.stored);
    EXPECT_EQ(AudioManage::orMusic(), c.on) << c.stored;
    EXPECT_EQ(AudioManage::orMusicEffect(), c.on) << c.stored;
  }
  AudioManage::orMusic(true);
  EXPECT_EQ(tp::PreferenceStore::Current().GetInt("Music"), 1);
  AudioManage::orMusicEffect(false);
  EXPECT_EQ(tp::PreferenceStore::Current().GetInt("MusicEffect"), 0);
}

TEST_F(AudioManageTest, WithEffectsOffNoEffectPlaysButMusicFollowsItsOwnSwitch) {
  AudioManage::orMusicEffect(false);
  AudioManage::PlayME("按钮");
  EXPECT_EQ(AudioManage::Play3DME("爆炸前的提示"), nullptr);
  AudioManage::PlayM("地图界面", true);
  // The device's list shows what really started: both effects are missing from it, while the music
  // asked for after them is there.
  EXPECT_EQ(PlayedNames(), std::vector<std::string>{"地图界面"});

  AudioManage::orMusicEffect(true);
  AudioManage::orMusic(false);
  AudioManage::PlayM("游戏中", true);
  EXPECT_EQ(AudioManage::currentMg, "游戏中") << "the request is remembered while music is off";
  AudioManage::PlayME("按钮");
  EXPECT_EQ(PlayedNames(), (std::vector<std::string>{"地图界面", "按钮"}));
}

TEST_F(AudioManageTest, TheSameEffectNameRestartsOnItsOnePlayer) {
  AudioManage::PlayME("按钮");
  // Six frames are 0.2 s, well inside the 0.5 s clip, so the player is still running when the same
  // name is asked for again. The bound of 0.19 leaves room for rounding in the summed steps.
  Frames(6);
  auto& player = *AudioManage::catAudioSourceMEP.at("按钮");
  EXPECT_GT(player.Position(), 0.19);
  AudioManage::PlayME("按钮");
  EXPECT_EQ(AudioManage::catAudioSourceMEP.size(), 1u);
  EXPECT_DOUBLE_EQ(player.Position(), 0.0) << "the second play cuts the first off";
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(device_->Played().size(), 2u);

  AudioManage::StopAllME();
  EXPECT_FALSE(player.IsPlaying());
}

// Play3DME gives each call its own player on a child node of the carrier, unlike PlayME with its
// one player per name. The first 0.4 s clip ends at frame 12. The second starts at frame 3 and
// ends at frame 15, so the checks at frames 13 and 16 see one child and then none.
TEST_F(AudioManageTest, OverlappingPlaysLiveOnTheCarrierForTheirClipsLength) {
  auto first = AudioManage::Play3DME("爆炸前的提示");
  Frames(3);
  auto second = AudioManage::Play3DME("爆炸前的提示");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->IsPlaying());
  EXPECT_TRUE(second->IsPlaying());
  tp::Node* carrier = AudioManage::musicGame.Get();
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(carrier->Name(), "AudioManageObj");
  EXPECT_EQ(carrier->Parent(), &tp::SceneManager::Global().PersistentRoot());
  ASSERT_EQ(carrier->ChildCount(), 2u);
  EXPECT_EQ(carrier->GetChild(0)->Name(), "爆炸前的提示");

  Frames(10);  // 0.433 s: the first (0.4 s) is gone, the second is not
  EXPECT_EQ(carrier->ChildCount(), 1u);
  Frames(3);
  EXPECT_EQ(carrier->ChildCount(), 0u);
  first->SetVolume(0);  // a caller may still hold its player, as the bomb does
}

TEST_F(AudioManageTest, MusicFadesInByATenthEveryTenthOfASecond) {
  AudioManage::PlayM("地图界面", true);
  auto& map = Music("地图界面");
  EXPECT_TRUE(map.IsPlaying());
  EXPECT_TRUE(map.Loop());
  EXPECT_FLOAT_EQ(map.Volume(), 0.0f);
  // Three frames of 1/30 s are one step; the volume holds between steps.
  struct Case {
    int frames;
    float volume;
  } cases[] = {{1, 0.0f},  {2, 0.0f},  {3, 0.1f},  {5, 0.1f},  {6, 0.2f},
               {15, 0.5f}, {27, 0.9f}, {29, 0.9f}, {30, 1.0f}, {60, 1.0f}};
  // The cases hold frame totals from the start, not steps. Only the difference is run, so going
  // from 6 to 15 runs 9 frames and lands on the fifth volume step.
  int done = 0;
  for (const auto& c : cases) {
    Frames(c.frames - done);
    done = c.frames;
    EXPECT_FLOAT_EQ(map.Volume(), c.volume) << "after " << c.frames << " frames";
  }
}

TEST_F(AudioManageTest, EnteringAnotherSceneCrossFadesTheMusic) {
  AudioManage::PlayM("地图界面", true);
  // 45 frames are 1.5 s, longer than the one-second fade-in, so the map music starts its fade-out
  // from full volume.
  Frames(45);
  auto& map = Music("地图界面");
  AudioManage::PlayM("游戏中", true);
  auto& table = Music("游戏中");
  // One step takes 0.2 off the old piece and adds 0.1 to the new one. Fading out therefore needs
  // five steps, or 15 frames, by which time the new piece is only at 0.5.
  Frames(3);
  EXPECT_NEAR(map.Volume(), 0.8f, 1e-4f);
  EXPECT_FLOAT_EQ(table.Volume(), 0.1f);
  // Frame 14 in all, one short of the fifth step: the old piece must still be heard here and be
  // paused on the next frame.
  Frames(11);
  EXPECT_TRUE(map.IsPlaying());
  EXPECT_GT(map.Volume(), 0.0f);
  Frames(1);  // 0.5 s
  EXPECT_FALSE(map.IsPlaying()) << "paused at the end of the fade-out";
  EXPECT_FLOAT_EQ(map.Volume(), 0.0f);
  EXPECT_TRUE(table.IsPlaying());
  EXPECT_FLOAT_EQ(table.Volume(), 0.5f);
}

TEST_F(AudioManageTest, StopAllMFadesEveryPieceButTheNamedOne) {
  // Play2DM lets two pieces sound together, where PlayM fades out the other one. After 30 frames
  // both are at full volume, so a fade of the wrong piece would show.
  AudioManage::Play2DM("地图界面");
  AudioManage::Play2DM("游戏中");
  Frames(30);
  AudioManage::StopAllM("游戏中");
  Frames(15);
  EXPECT_FALSE(Music("地图界面").IsPlaying());
  EXPECT_TRUE(Music("游戏中").IsPlaying());
  EXPECT_FLOAT_EQ(Music("游戏中").Volume(), 1.0f);

  AudioManage::StopAllMg();
  EXPECT_FALSE(Music("游戏中").IsPlaying()) << "StopAllMg pauses at once";
}

TEST_F(AudioManageTest, SwitchingMusicOffAndOnRestartsTheLastPieceWithAFadeIn) {
  AudioManage::PlayCurrentMg();
  EXPECT_TRUE(device_->Played().empty()) << "nothing was asked for yet";

  AudioManage::PlayM("地图界面", true);
  // 1.33 s into a 2 s clip, so a position of 0 further down can only come from a restart, not from
  // resuming the paused player.
  Frames(40);
  AudioManage::orMusic(false);
  AudioManage::StopAllMg();
  EXPECT_FALSE(Music("地图界面").IsPlaying());
  AudioManage::orMusic(true);
  AudioManage::PlayCurrentMg();
  auto& map = Music("地图界面");
  EXPECT_TRUE(map.IsPlaying());
  EXPECT_DOUBLE_EQ(map.Position(), 0.0);
  EXPECT_FLOAT_EQ(map.Volume(), 0.0f);
  EXPECT_EQ(device_->Played().size(), 2u);
}

TEST_F(AudioManageTest, MusicAskedForAgainWhileFadingOutKeepsPlaying) {
  AudioManage::PlayM("地图界面", true);
  Frames(30);
  AudioManage::PlayM("游戏中", true);
  // Two steps in, the map music is down to about 0.6 and has three steps left before its pause.
  // The new request has to cancel that fade, or the piece would stop during the next 30 frames.
  Frames(6);
  AudioManage::PlayM("地图界面", true);  // straight back before the fade-out ends
  Frames(30);
  EXPECT_TRUE(Music("地图界面").IsPlaying());
  EXPECT_FLOAT_EQ(Music("地图界面").Volume(), 1.0f);
  EXPECT_FALSE(Music("游戏中").IsPlaying());
}

TEST_F(AudioManageTest, ANameWithoutAClipPlaysNothingAndIsLookedForAgain) {
  // The second call logs nothing new: the two log lines expected below are one for this name and
  // one for the music.
  AudioManage::PlayME("胜利音效");
  AudioManage::PlayME("胜利音效");
  AudioManage::PlayM("抽奖音乐", true);
  EXPECT_TRUE(device_->Played().empty());
  EXPECT_EQ(tp::Log::Lines().size(), 2u) << "one line per missing name";
  EXPECT_TRUE(tp::Log::Contains("胜利音效"));

  std::ofstream(dir_ / "myMP3" / "抽奖音乐.wav") << "garbage";
  AudioManage::PlayM("抽奖音乐", true);
  EXPECT_TRUE(device_->Played().empty()) << "a broken clip is skipped like a missing one";
  // The second text begins with the four bytes that open an Ogg page, so looking at the signature
  // alone would accept it.
  for (const char* broken : {"garbage", "OggS but not a page of Vorbis"}) {
    std::ofstream(dir_ / "myMP3" / "抽奖音乐.ogg") << broken;
    AudioManage::PlayM("抽奖音乐", true);
    EXPECT_TRUE(device_->Played().empty()) << "a broken Ogg clip: " << broken;
  }

  // The name failed twice above, yet it plays once its file is there: a miss silences the repeated
  // log line but not the next search.
  WriteClip("胜利音效", 0.3);
  AudioManage::PlayME("胜利音效");
  EXPECT_EQ(PlayedNames(), std::vector<std::string>{"胜利音效"});
}

TEST_F(AudioManageTest, TheCarrierIsMadeAgainWhenTheScenesAreReset) {
  AudioManage::PlayM("地图界面", true);
  // The carrier hangs under the persistent root, which the reset clears. Its handle must report
  // the node as gone after the flush, so that the next Play3DME builds a new carrier instead of
  // using the dead one.
  tp::SceneManager::Global().Reset();
  tp::Node::FlushDestroyed();
  EXPECT_FALSE(AudioManage::musicGame.Alive());
  ASSERT_NE(AudioManage::Play3DME("按钮"), nullptr);
  EXPECT_TRUE(AudioManage::musicGame.Alive());
  EXPECT_EQ(AudioManage::musicGame->ChildCount(), 1u);
}

}  // namespace
