#include <gtest/gtest.h>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/Clock.h"
#include "tests/engine/scene/EngineFixture.h"

namespace tp::testing {
namespace {

using SceneManagerTest = EngineTest;

TEST_F(SceneManagerTest, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsThePersistentRoot) {
  auto& scenes = SceneManager::Global();
  scenes.RegisterScene("MainScene", [this](Node& root) { root.AddChild("map")->AddComponent<Recorder>(&log, "map"); });
  scenes.RegisterScene("GameScene",
                       [this](Node& root) { root.AddChild("table")->AddComponent<Recorder>(&log, "table"); });
  scenes.LoadScene("MainScene");
  Frames(1);
  ASSERT_EQ(scenes.CurrentSceneName(), "MainScene");
  Node* service = Make("AudioManage");
  service->AddComponent<Recorder>(&log, "audio");
  scenes.DontDestroyOnLoad(service);
  Node* map = scenes.SceneRoot().Find("map");
  int tweenCalls = 0;
  map->DOLocalMoveX(3, 1.0f).OnComplete([&] { ++tweenCalls; }).OnKill([&] { ++tweenCalls; });
  log.clear();

  auto* driver = service->GetComponent<Recorder>();
  driver->onUpdate = [&](Recorder&) {
    if (scenes.CurrentSceneName() == "MainScene" && !scenes.HasPendingLoad()) scenes.LoadScene("GameScene");
  };
  Frames(1);
  driver->onUpdate = nullptr;
  EXPECT_EQ(scenes.CurrentSceneName(), "GameScene");
  // The old scene was still updated in the frame of the request; its OnDestroy runs before
  // the new scene is built.
  EXPECT_EQ(log, (std::vector<std::string>{"audio.Start", "audio.Update", "map.Start", "map.Update", "map.OnDisable",
                                           "map.OnDestroy", "table.Awake", "table.OnEnable"}));
  EXPECT_EQ(scenes.SceneRoot().Find("map"), nullptr);
  EXPECT_NE(scenes.SceneRoot().Find("table"), nullptr);
  EXPECT_EQ(scenes.PersistentRoot().Find("AudioManage"), service);
  Frames(40);
  EXPECT_EQ(tweenCalls, 0);
}

// One frame, every phase writing into the log: the order game code relies on. The node
// destroyed by an earlier Update is not updated any more in that frame.
TEST_F(SceneManagerTest, FrameRunsItsPhasesInOrder) {
  engine->SetHooks({[&] { log.push_back("input"); }, [&] { log.push_back("render"); }});
  Node* n = Make("n");
  auto* r = n->AddComponent<Recorder>(&log, "c");
  Node* doomed = Make("doomed");
  doomed->AddComponent<Recorder>(&log, "doomed");
  auto due = [](std::vector<std::string>* out) -> Coroutine {
    co_await NextFrame();
    out->push_back("sequence");
  };
  auto late = [](std::vector<std::string>* out) -> Coroutine {
    co_await EndOfFrame();
    out->push_back("end of frame");
  };
  n->StartSequence(due(&log));
  n->StartSequence(late(&log));
  DOVirtual(0, 1, 0, [](float) {}).OnComplete([&] { log.push_back("tween"); });
  r->onUpdate = [&](Recorder&) { doomed->Destroy(); };
  log.clear();
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"input", "c.Start", "c.Update", "sequence", "tween", "end of frame",
                                           "doomed.OnDisable", "doomed.OnDestroy", "render"}));
}

TEST_F(SceneManagerTest, HeadlessStepsAreExactAndMoveAManualClock) {
  Clock::SetManual(1'000'000, 0);
  EXPECT_EQ(engine->Advance(1.0), 30);
  EXPECT_EQ(engine->FrameCount(), 30u);
  EXPECT_EQ(engine->Time(), 1.0);
  EXPECT_EQ(Clock::UtcNowMs(), 1'001'000);
  EXPECT_EQ(engine->Advance(0.01), 1);  // a positive time is at least one frame
  Clock::UseSystem();
}

}  // namespace
}  // namespace tp::testing
