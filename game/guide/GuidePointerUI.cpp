/*
 * Keeps tutorial pointers over moving targets. A target is a function that returns its present
 * place or nothing; Point stores it, and Update calls it each frame, places the pointer through
 * PlaceAt and PlaceOver, and ends the guide when the target stays away. World points and canvas
 * points share one type, told apart by z, and both become screen pixels before they are turned
 * into the holder's own plane. The golden-card window replaces this loop with its own, which moves
 * several markers and never closes the window.
 */
#include "game/guide/GuidePointerUI.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Graphic.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Screen.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioManage.h"
#include "game/guide/GuideControl.h"
#include "game/table/Card.h"
#include "game/table/GameManage.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/WindowDriver.h"

namespace game {

namespace {

constexpr float kTipHalfWidth = 310;  // half the bubble's width in the templates

bool OnScreen(tp::Vec2 screen) {
  const tp::Vec2 s = tp::Screen::Size();
  return screen.x >= 0 && screen.y >= 0 && screen.x <= s.x && screen.y <= s.y;
}

// A world point in screen pixels, when a camera sees the table.
std::optional<tp::Vec2> WorldScreen(tp::Vec3 world) {
  tp::Camera* cam = tp::Camera::Main();
  if (!cam) return std::nullopt;
  const tp::Vec2 p = cam->WorldToScreen(world);
  if (!OnScreen(p)) return std::nullopt;
  return p;
}

}  // namespace

GuideFollow FollowCard(Card* card) {
  // Holds a reference instead of the bare pointer, so a card destroyed while the guide is up reads
  // as gone.
  tp::ComponentRef<Card> ref(card);
  return [ref]() -> std::optional<tp::Vec3> {
    Card* c = ref.Get();
    GameManage* gm = GameManage::instance;
    if (!c || !gm || !gm->IsInTableau(c) || !c->GetNode()->ActiveInHierarchy()) return std::nullopt;
    return c->GetNode()->Position();
  };
}

// Canvas nodes are followed through the screen: the returned point then carries z = -1 and
// x, y in screen pixels (see PlaceAt).
GuideFollow FollowNode(tp::Node* node, tp::Vec3 offset) {
  tp::NodeRef ref(node);
  return [ref, offset]() -> std::optional<tp::Vec3> {
    tp::Node* n = ref.Get();
    if (!ref.Alive() || !n->ActiveInHierarchy()) return std::nullopt;
    if (tp::Canvas* canvas = n->GetComponentInParent<tp::Canvas>()) {
      tp::Rect r;
      if (!canvas->ScreenRect(*n, r)) return std::nullopt;
      // The centre decides: a button sliding in counts as there once its middle is on the screen,
      // even if an edge is still outside.
      const tp::Vec2 c = r.Center();
      if (!OnScreen(c)) return std::nullopt;
      // The offset is in canvas units and is scaled to pixels: 50 at a scale factor of 2 moves the
      // point by 100. Only its y counts for canvas nodes, while world nodes take all three parts.
      return tp::Vec3{c.x, c.y - offset.y * canvas->ScaleFactor(), -1};
    }
    return n->Position() + offset;
  };
}

nlohmann::json SlotTarget(const Card* card) {
  return card ? nlohmann::json{{"slot", card->cardNumber}} : nlohmann::json();
}

nlohmann::json PathTarget(const tp::Node* node) {
  return node ? nlohmann::json{{"path", DriverPath(*node)}} : nlohmann::json();
}

void GuidePointerUI::Awake() {
  MyUIBase::Awake();
  // A window opened over the table (settings, the shop) hides the guide until it closes.
  stepsAside = true;
  // The table stays playable under a guide: only the guide's own buttons catch taps.
  for (tp::Graphic* g : GetNode()->GetComponentsInChildren<tp::Graphic>(true))
    if (!g->GetNode()->GetComponent<tp::Button>()) g->raycastTarget = false;
  pointer = FindPath("pointer");
  hand = FindPath("pointer/hand");
  tip = FindPath("pointer/tip");
  if (tp::Node* n = FindPath("pointer/tip/Text")) text = n->GetComponent<tp::Text>();
  if (hand.Alive()) {
    const tp::Vec3 at = hand->LocalPosition();
    // The bobbing runs on the hand's own node, so it does not disturb the placing, which moves the
    // parent `pointer`.
    hand->DOLocalMoveY(at.y + 24, 0.45f).SetEase(tp::Ease::InOutSine).SetLoops(-1, tp::LoopType::Yoyo);
  }
}

void GuidePointerUI::Point(GuideFollow what, nlohmann::json targetName, const std::string& textKey) {
  follow = std::move(what);
  target = std::move(targetName);
  // A window pointed at something new gets a fresh arrival time. The Update(0) below adds no
  // waiting time, so it cannot close the guide even if the target is not there yet.
  gone_ = seen_ = false;
  waited_ = 0;
  if (tp::Text* t = text.Get()) t->SetText(textKey.empty() ? std::string() : MyUiManager::Translate(textKey));
  if (tip.Alive()) tip->SetActive(!textKey.empty());
  Update(0);
}

// On failure the holder is left where it was, and the callers hide it. On success its own z is
// kept.
bool PlaceOver(tp::Node& holder, tp::Vec3 followed) {
  tp::Canvas* canvas = holder.GetComponentInParent<tp::Canvas>();
  tp::Node* plane = holder.Parent();
  if (!canvas || !plane) return false;
  const std::optional<tp::Vec2> screen =
      followed.z == -1 ? std::optional<tp::Vec2>(tp::Vec2{followed.x, followed.y}) : WorldScreen(followed);
  if (!screen) return false;
  const tp::Vec2 at = canvas->ScreenToNodePlane(*screen, *plane);
  holder.SetLocalPosition({at.x, at.y, holder.LocalPosition().z});
  return true;
}

bool GuidePointerUI::PlaceAt(tp::Node& holder, tp::Vec3 world, bool flip) {
  if (!PlaceOver(holder, world)) return false;
  // Over the upper half the pointer hangs below its target, so the bubble stays on the screen.
  if (flip) {
    const bool below = holder.LocalPosition().y > 0;
    // The bubble lies inside the pointer, so mirroring both cancels out and its text stays
    // upright.
    holder.SetLocalScale({1, below ? -1.0f : 1.0f, 1});
    if (tip.Alive()) tip->SetLocalScale({1, below ? -1.0f : 1.0f, 1});
  }
  // The bubble slides along so that it stays inside the canvas on every screen shape.
  if (tp::Canvas* canvas = holder.GetComponentInParent<tp::Canvas>(); canvas && tip.Alive()) {
    // On a canvas 1080 wide `half` is 220. A pointer at x = 400 then moves the bubble by -180, so
    // its centre is at 220 and its right edge at 530, inside the canvas edge at 540.
    const float half = canvas->Size().x / 2 - kTipHalfWidth - 10;
    const float x = holder.LocalPosition().x;
    const tp::Vec3 t = tip->LocalPosition();
    tip->SetLocalPosition({std::clamp(0.0f, -half - x, half - x), t.y, t.z});
  }
  return true;
}

void GuidePointerUI::Update(float dt) {
  if (!follow || gone_ || !pointer.Alive()) return;
  const std::optional<tp::Vec3> at = follow();
  placed_ = at && PlaceAt(*pointer.Get(), *at);
  pointer->SetActive(placed_);
  if (placed_) {
    seen_ = true;
    return;
  }
  // A button still sliding in has not arrived yet; one that never shows is gone.
  waited_ += dt;
  // The one second of patience is only for a target not yet seen. After the pointer has stood over
  // it once, the first frame without it ends the guide.
  if (!seen_ && waited_ < kArrivalSeconds) return;
  // Set before the callback, and checked at the top of Update, so the end runs once for each Point
  // call.
  gone_ = true;
  if (onGone) onGone();
  else Des();
}

void GuideOpenAddCoinCardUI::Show(const UIArgs& objs) {
  MyUIBase::Show(objs);
  StartSequence(CloseLater());
}

tp::Coroutine GuideOpenAddCoinCardUI::CloseLater() {
  co_await tp::Wait(kShowSeconds);
  AudioManage::Play3DME("按钮");
  Des();
}

const char* GuideRedBlalckSkillUI::TextKey(int index) {
  static const char* const keys[] = {"Add three cards", "Clean up all red", "Clean up all black"};
  // An index outside 0 to 2 falls back to the first text.
  return keys[index >= 0 && index < 3 ? index : 0];
}

void GuideRedBlalckSkillUI::Awake() {
  GuidePointerUI::Awake();
  // This button can be tapped because the base Awake, run first, leaves buttons as tap targets.
  if (tp::Node* n = FindPath("pointer/tip/OK"))
    if (auto* b = n->GetComponent<tp::Button>())
      b->AddListener([] {
        AudioManage::Play3DME("按钮");
        GuideControl::CloseARBItem();
      });
}

void GuideCardGoldenUI::Awake() {
  GuidePointerUI::Awake();
  for (int i = 0;; ++i) {
    tp::Node* m = FindPath("m" + std::to_string(i));
    if (!m) break;
    markers_.emplace_back(m);
    m->SetActive(false);
  }
  // The markers stand in for the single pointer, which stays hidden here.
  if (pointer.Alive()) pointer->SetActive(false);
}

void GuideCardGoldenUI::Mark(const std::vector<Card*>& cards) {
  marked_.clear();
  nlohmann::json slots = nlohmann::json::array();
  for (Card* c : cards) {
    // Cards beyond the number of markers are dropped from the driver's list too, so with three
    // markers and five cards `slots` names the first three.
    if (marked_.size() >= markers_.size()) break;
    marked_.push_back(FollowCard(c));
    slots.push_back(c->cardNumber);
  }
  target = cards.empty() ? nlohmann::json() : nlohmann::json{{"slot", cards.front()->cardNumber}, {"slots", slots}};
  Update(0);
}

// The base Update is not called, so neither the arrival time nor `onGone` applies: a marker whose
// card has gone is just hidden, and the others stay.
void GuideCardGoldenUI::Update(float) {
  for (size_t i = 0; i < markers_.size(); ++i) {
    tp::Node* m = markers_[i].Get();
    if (!m) continue;
    std::optional<tp::Vec3> at = i < marked_.size() ? marked_[i]() : std::nullopt;
    if (at) at->y += 1.2f;
    // Without the flip, a marker in the upper half still stands above its card.
    m->SetActive(at && PlaceAt(*m, *at, false));
  }
}

}  // namespace game
