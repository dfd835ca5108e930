/*
 * Runs a scene change as a timed sequence on a canvas under the persistent root, so the cover
 * outlives the scene it replaces. LoadLevel either refuses, dropping the arrival, or builds the
 * canvas and starts Run, which closes the figure, loads, opens the figure and destroys the canvas.
 * The static canvasObject is the shared state: while it is alive a transition is running and
 * further changes are refused.
 */
#include "game/ui/Transition.h"

#include <algorithm>

#include "engine/app/Driver.h"
#include "engine/core/Log.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/RectTransform.h"
#include "engine/gfx/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/effects/AnimSkeleton.h"
#include "game/ui/SceneArt.h"

namespace game {

namespace {

// The figure is drawn for a 1920 x 1080 reference screen; wider or taller screens scale it up
// so that the cover still closes over every edge.
constexpr float kFigureWidth = 1920, kFigureHeight = 1080;

// Anchors on opposite corners with no size difference make the node exactly as large as its
// parent.
tp::RectTransform* Stretch(tp::Node* n) {
  auto* rt = n->AddComponent<tp::RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  return rt;
}

}  // namespace

bool Transition::LoadLevel(const std::string& level, float duration, InLoad inLoad, bool isLoad, Arrival arrival) {
  (void)duration;
  if (canvasObject.Alive()) {
    tp::Log::Warning("Transition: a change to \"" + level + "\" was refused, another transition is running");
    Route::Drop(arrival);
    return false;
  }
  tp::SceneManager& scenes = tp::SceneManager::Global();
  if (isLoad && !scenes.HasScene(level)) {
    tp::Log::Warning("Transition: no scene \"" + level + "\" in this build");
    Route::Drop(arrival);
    return false;
  }
  // Filled in now, while the scene being left is still the current one; an origin the caller has
  // set is kept.
  if (arrival.from == From::Nowhere) arrival.from = Route::FromScene();
  tp::Node* canvasNode = scenes.PersistentRoot().AddChild("Transition");
  Stretch(canvasNode);
  auto* canvas = canvasNode->AddComponent<tp::Canvas>();
  canvas->sortingOrder = kSortingOrder;
  // The cover hides the letterbox bars too: no column of either scene shows beside it.
  canvas->overBars = true;
  // Must be set before the sequence starts, because Run takes its canvas from here.
  canvasObject = canvasNode->Ref();
  tp::Node* self = canvasNode->AddChild("Transition");
  Stretch(self);
  auto* transition = self->AddComponent<Transition>();
  self->StartSequence(transition->Run(level, std::move(inLoad), isLoad, std::move(arrival)));
  self->SetAsLastSibling();
  return true;
}

tp::Node* Transition::AnimationNode() {
  if (!canvasObject.Alive()) return nullptr;
  tp::Node* self = canvasObject->Find("Transition");
  return self ? self->Find("Anim") : nullptr;
}

void Transition::Register() {
  tp::Driver::AddStateField("transition", [] {
    const tp::Vec2 output = tp::Screen::OutputSize();
    nlohmann::json j{{"running", IsRunning()}, {"window", {output.x, output.y}}};
    tp::Node* anim = AnimationNode();
    const tp::Canvas* canvas = canvasObject.Alive() ? canvasObject->GetComponent<tp::Canvas>() : nullptr;
    // "cover" is reported only while the figure's node exists and has a rectangle on the canvas.
    tp::Rect r;
    if (anim && canvas && canvas->ScreenRect(*anim, r)) {
      // Canvas rectangles are in viewport pixels; the window's start where the bars do.
      const tp::Rect view = tp::Screen::Viewport();
      j["cover"] = {r.x + view.x, r.y + view.y, r.w, r.h};
    }
    return j;
  });
}

void Transition::Update(float dt) {
  (void)dt;
  if (placed_) Fit();
}

void Transition::Fit() {
  tp::Node* anim = anim_.Get();
  const tp::Canvas* canvas = canvasObject.Alive() ? canvasObject->GetComponent<tp::Canvas>() : nullptr;
  if (!anim || !canvas) return;
  const tp::Vec2 size = canvas->Size();
  // The larger ratio wins, so neither side falls short. On a 2400 x 1080 canvas the ratios are
  // 1.25 and 1, and the figure becomes 2400 x 1350.
  const float s = std::max(size.x / kFigureWidth, size.y / kFigureHeight);
  anim->SetLocalScale({s, s, 1});
}

// The arguments are taken by value because the sequence goes on across its waits after LoadLevel
// has returned.
tp::Coroutine Transition::Run(std::string level, InLoad inLoad, bool isLoad, Arrival arrival) {
  tp::Node* canvasNode = canvasObject.Get();
  // The blocker: transparent, as large as the canvas, below the figure.
  tp::Node* overlay = canvasNode->AddChild("Overlay");
  Stretch(overlay);
  overlay->AddComponent<tp::Image>()->color = {0, 0, 0, 0};
  overlay->SetAsFirstSibling();
  m_overlay = overlay->Ref();
  // The new scene's art decodes while the cover closes.
  if (isLoad) PrefetchSceneArt(level);

  tp::Node* anim = GetNode()->AddChild("Anim");
  anim->AddComponent<tp::RectTransform>()->sizeDelta = {kFigureWidth, kFigureHeight};
  anim_ = anim->Ref();
  if (auto* player = AnimSkeleton::AddToNode_UI(anim, SkeletonAnimName::varnel_loading_screen)) {
    player->SetTimeScale(1.5f);
    if (!player->SetAnimation(0, "appear", false))
      tp::Log::Warning("Transition: the cover figure has no \"appear\"; the scene changes uncovered");
  }
  co_await tp::Wait(0.05);

  anim->SetLocalPosition({0, 0, 0});
  placed_ = true;
  Fit();
  // With the 0.05 seconds above this makes kCoverSeconds; changing either wait means changing the
  // constant too.
  co_await tp::Wait(1.0);

  // The arrival ends in one of two ways: Route::Load clears its giveBack and hands it on, while a
  // run without a load drops it, which calls giveBack. Such a run never calls inLoad.
  if (isLoad) {
    if (inLoad) inLoad();
    Route::Load(level, std::move(arrival));
  } else {
    Route::Drop(arrival);
  }
  if (auto* player = anim->GetComponent<tp::skeletal::SkeletonGraphic>()) player->SetAnimation(0, "disappear", false);
  co_await tp::Wait(1.0);
  co_await tp::EndOfFrame();
  // Takes the blocker and the figure along and ends the transition, so the next LoadLevel is
  // accepted.
  canvasNode->Destroy();
}

}  // namespace game
