/*
 * Maps key presses to table actions. Stock and undo keys inject a tap at their target's screen
 * point, and only if a raycast there reaches that target, so whatever would block a finger also
 * blocks the key. Hint and leave keys call the game directly.
 */
#include "game/table/TableKeys.h"

#include "engine/gfx/Button.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/SceneRenderer.h"
#include "engine/input/Input.h"
#include "engine/input/TapArea.h"
#include "engine/scene/Node.h"
#include "game/table/Card.h"
#include "game/table/ExitGameTipUI.h"
#include "game/table/GameBt.h"
#include "game/table/GameManage.h"

namespace game {
namespace {

// Taps the point when the target is what a tap there would reach.
bool TapIfOnTop(tp::IPointerTarget* target, tp::Vec2 screen) {
  const tp::PointerHit hit = tp::Input::Raycast(screen);
  // The hit's target is tested before it is called, since a point may hit nothing.
  if (!target || !hit.target || hit.target() != target) return false;
  tp::Input::InjectTap(screen);
  return true;
}

bool TurnStock(GameManage& gm) {
  if (gm.cards_BottomPos2.empty()) return false;
  const Card* top = gm.cards_BottomPos2.front();
  tp::Camera* cam = tp::Camera::Main();
  if (!cam || !top->GetNode()) return false;
  return TapIfOnTop(top->TapAreaOf(), cam->WorldToScreen(top->GetNode()->Position()));
}

bool Undo(GameManage& gm) {
  tp::Node* node = gm.backBt ? gm.backBt->GetNode() : nullptr;
  tp::Button* button = node ? node->GetComponent<tp::Button>() : nullptr;
  if (!button || !button->IsInteractable()) return false;
  // The point may be missing, in which case no tap is sent.
  const auto point = tp::SceneRenderer::ScreenPointOf(*node);
  return point && TapIfOnTop(button, *point);
}

}  // namespace

void AskToLeaveTable() { AskToLeaveRunningGame(); }

bool TableKeys::OnKey(tp::Key key) {
  GameManage* gm = GameManage::instance;
  if (!gm || !gm->GetNode()) return false;
  switch (key) {
    case tp::Key::Space:
    // The result is dropped: the key counts as handled even when no tap went out, for example with
    // an empty stock.
    case tp::Key::Enter: TurnStock(*gm); return true;
    case tp::Key::Z:
    case tp::Key::Backspace: Undo(*gm); return true;
    case tp::Key::H: gm->ShowHint(true); return true;
    case tp::Key::Escape:
      // Once the game is over the key is still consumed but asks nothing.
      if (!gm->outGame) AskToLeaveTable();
      return true;
    default: return false;
  }
}

}  // namespace game
