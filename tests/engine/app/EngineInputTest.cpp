// The frame loop's hold on input while a scene starts: taps and keys that arrive before the
// scene's first Start and Update are refused, later ones go through.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace tp {
namespace {

struct Started : Component {
  static inline bool started = false;
  void Start() override { started = true; }
};

TEST(EngineInput, KeysAndTextBeforeTheSceneStartsAreRefused) {
  Engine engine;
  engine.SetHooks({.pollInput =
                       [] {
                         Input::Process();
                         Keys::Process();
                       },
                   .render = nullptr});
  std::vector<bool> heard;  // whether the scene had started when a key was handled
  const int handler = Keys::AddHandler([&](Key) {
    heard.push_back(Started::started);
    return true;
  });
  SceneManager::Global().RegisterScene("Edge", [](Node& root) { root.AddChild("n")->AddComponent<Started>(); });
  Started::started = false;
  SceneManager::Global().LoadScene("Edge");
  engine.StepFrames(1);  // the load, at the end of this frame
  Keys::Inject(Key::Space);
  Input::InjectText("x");
  engine.StepFrames(1);  // the scene starts in this frame, after its input
  EXPECT_TRUE(heard.empty()) << "a key reached the scene before it started";
  EXPECT_EQ(Input::TextThisFrame(), "");
  Keys::Inject(Key::Space);
  Input::InjectText("y");
  engine.StepFrames(1);
  EXPECT_EQ(heard, std::vector<bool>{true});
  EXPECT_EQ(Input::TextThisFrame(), "y");
  Keys::RemoveHandler(handler);
}

}  // namespace
}  // namespace tp
