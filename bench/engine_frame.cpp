// One engine frame with 200 nodes (each with a small component), 200 running tweens and 50
// running sequences. Target: well under 0.1 ms per frame.
#include <benchmark/benchmark.h>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenManager.h"
#include "engine/app/Engine.h"
#include "engine/scene/Node.h"

namespace {

class Spinner : public tp::Component {
 protected:
  void Update(float dt) override { angle += dt; }
  float angle = 0;
};

tp::Coroutine Ticker(int* counter) {
  for (;;) {
    co_await tp::Wait(0.1);
    ++*counter;
    co_await tp::NextFrame();
  }
}

void BM_EngineFrame(benchmark::State& state) {
  tp::Engine engine;
  int ticks = 0;
  tp::Node* table = tp::Node::Create("table");
  for (int i = 0; i < 200; ++i) {
    tp::Node* card = table->AddChild("card" + std::to_string(i));
    card->AddComponent<Spinner>();
    // Endless tweens so the count stays at 200 however long the benchmark runs.
    if (i % 2 == 0) {
      card->DOLocalMove({static_cast<float>(i), 1, 0}, 0.5f).SetLoops(-1, tp::LoopType::Yoyo);
    } else {
      card->DOLocalRotate({0, 0, 360}, 0.7f, tp::RotateMode::LocalAxisAdd).SetLoops(-1, tp::LoopType::Incremental);
    }
    if (i % 4 == 0) card->StartSequence(Ticker(&ticks));
  }
  for (auto _ : state) engine.Frame(tp::Engine::kFixedStep);
  benchmark::DoNotOptimize(ticks);
  state.counters["tweens"] = static_cast<double>(engine.Tweens().ActiveCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
