// Shared by the scene and animation tests: a fresh engine per test, stepped by hand.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace tp::testing {

// A test base that owns one engine per test and a log that Recorder components write into.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { engine = std::make_unique<Engine>(); }
  // Dropping the engine here, while `log` still exists, matters: `log` is declared later, so the
  // destructor would free it first and a Recorder outliving it would write through a dangling
  // pointer.
  void TearDown() override { engine.reset(); }
  void Frames(int n, double dt = Engine::kFixedStep) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }
  Node* Make(const std::string& name, Node* parent = nullptr) { return Node::Create(name, parent); }

  std::unique_ptr<Engine> engine;
  std::vector<std::string> log;
};

// A component that writes its lifecycle calls into a shared log.
class Recorder : public Component {
 public:
  // Keeps the raw pointer, so `out` must outlive the component; the tag tells recorders sharing a
  // log apart, as in "r.Awake".
  Recorder(std::vector<std::string>* out, std::string tag) : out_(out), tag_(std::move(tag)) {}
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onDestroy;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update(float) override {
    // Noted before the hook runs, so whatever the hook logs comes after this entry.
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override {
    Note("OnDestroy");
    if (onDestroy) onDestroy(*this);
  }

 private:
  void Note(const char* what) { out_->push_back(tag_ + "." + what); }
  std::vector<std::string>* out_;
  std::string tag_;
};

}  // namespace tp::testing
