/*
 * Shows a coin gain as a label that floats up and removes itself, and books the gain on the way.
 * ShowCoins places the label, credits the coins and refreshes the table's counter before the base
 * Show starts any animation. The opening sequence then resets the label and calls Close after a
 * frame, so the float and fade happen in the closing sequence, which ends in Des. The rise chosen
 * in ShowCoins is what that sequence plays.
 */
#include "game/ui/AddCoinUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Tween.h"
#include "engine/gfx/Atlas.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/RectTransform.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioManage.h"
#include "game/data/UserData.h"
#include "game/ui/Bursts.h"
#include "game/ui/CoinRefresh.h"
#include "game/ui/CoinText.h"

namespace game {

void AddCoinUI::Awake() {
  MyUIBase::Awake();
  pos = FindPath("posParent/pos");
  if (pos.Alive()) group = pos->GetComponent<tp::CanvasGroup>();
  if (tp::Node* n = FindPath("posParent/pos/text")) text = n->GetComponent<tp::Text>();
  // A heavier outline than labels inside panels: these float over the busy card table.
  for (tp::Text* t : GetNode()->GetComponentsInChildren<tp::Text>(true)) t->outlineWidth = 4;
  if (tp::Node* n = FindPath("posParent/par")) {
    auto* burst = n->GetComponent<tp::ParticleBurst>();
    if (!burst) {
      // Units of the "par" node, which the template scales to 100 canvas units each.
      burst = AddBurst(n, bursts::kRewardCoins);
    }
    par = burst;
  }
}

int AddCoinUI::ShowCoins(const UIArgs& objs) {
  AudioManage::Play3DME("金币弹出得到金币");
  int coins = 0;
  bool credited = false;
  std::string label;
  rise_ = FloatHeight();
  if (!objs.empty()) {
    if (const int* a = UIArg<int>(objs, 0)) coins = *a;
    // UIArg matches the exact type, so an argument is either an int or a Paid; the latter sets the
    // flag that skips the credit below.
    if (const Paid* paid = UIArg<Paid>(objs, 0)) {
      coins = paid->coins;
      credited = true;
    }
    label = CoinText(coins) + " !!";
    if (const tp::Vec3* world = UIArg<tp::Vec3>(objs, 1); world && pos.Alive()) {
      tp::Node* holder = pos->Parent();
      tp::Node* plane = holder ? holder->Parent() : nullptr;
      tp::Canvas* canvas = GetNode()->GetComponentInParent<tp::Canvas>();
      if (holder && plane && canvas) {
        tp::Vec2 at = canvas->WorldToNodePlane({world->x, world->y, 0}, *plane);
        // Labels over the top rows would pile over the title and the streak meter.
        const float ceiling = canvas->Size().y / 2 - kTopBand - plane->LocalPosition().y;
        // On a canvas 1000 high with the plane at 0, the ceiling is 500 - 290 = 210: a label at
        // 150 rises 60, one at 400 is lowered to 210 and rises 0.
        at.y = std::min(at.y, ceiling);
        rise_ = std::clamp(ceiling - at.y, 0.0f, FloatHeight());
        // The holder takes the position, not pos: OpeningSequence sets pos back to 0,0 and the
        // float moves it from there.
        holder->SetLocalPosition({at.x, at.y, holder->LocalPosition().z});
      }
    }
  }
  if (tp::Text* t = text.Get()) t->SetText(label);
  // A coin before the amount, so "2 !!" reads as coins and not as a streak count.
  if (tp::Node* icon = FindPath("posParent/pos/Icon")) {
    icon->SetActive(!label.empty());
    if (auto* rt = icon->GetComponent<tp::RectTransform>(); rt && text.Alive()) {
      // Half the label's width, estimated at 0.6 of the font size per character: "50 !!" at size
      // 40 gives 0.3 * 40 * 5 = 60.
      const float inkHalf = 0.3f * text->fontSize * static_cast<float>(label.size());
      const auto* line = text->GetNode()->GetComponent<tp::RectTransform>();
      rt->SetAnchoredPosition({-inkHalf - rt->sizeDelta.x / 2 - 6, line ? line->AnchoredPosition().y : 0});
    }
  }
  if (!credited) UserData::DB_Coin(UserData::DB_Coin() + coins);
  CoinRefresh::Call(CoinRefresh::GameUI_ResetCoin);
  MyUIBase::Show(objs);
  return coins;
}

void AddCoinUI::Show(const UIArgs& objs) {
  const int coins = ShowCoins(objs);
  if (tp::ParticleBurst* burst = par.Get()) {
    burst->count = BurstCount(coins, entryCost ? entryCost() : 0);
    burst->Play();
  }
}

int AddCoinUI::BurstCount(int coins, int cost) {
  // An unknown cost would divide by zero; the burst is then as large as it gets.
  if (cost <= 0) return coins != 0 ? 20 : 1;
  // With a cost of 1000, 20 coins give 10 * 400 / 1000 = 4 particles and 50 give 25, cut to 20.
  // Doubles keep the square from overflowing an int.
  const double n = std::trunc(10.0 * static_cast<double>(coins) * static_cast<double>(coins) / cost);
  return static_cast<int>(std::clamp(n, 1.0, 20.0));
}

void AddCoinUI::ShowAnim() { StartOpenSequence(OpeningSequence()); }

tp::Coroutine AddCoinUI::OpeningSequence() {
  if (pos.Alive()) {
    pos->KillTweens();
    pos->SetLocalPosition({0, 0, pos->LocalPosition().z});
  }
  if (tp::CanvasGroup* g = group.Get()) g->SetAlpha(1);
  co_await tp::EndOfFrame();
  Close();
}

void AddCoinUI::HideAnim() { StartClose(ClosingSequence()); }

tp::Coroutine AddCoinUI::ClosingSequence() {
  if (pos.Alive()) pos->DOLocalMoveY(rise_, FloatDuration()).SetEase(tp::Ease::InQuad);
  co_await tp::Wait(1.0);
  // The fade fills the second of the two seconds; a 1.5 s float ends halfway through it, a 2 s one
  // together with it.
  if (tp::CanvasGroup* g = group.Get()) {
    g->SetAlpha(1);
    tp::DOFade(g, 0.0f, 1.0f);
  }
  co_await tp::Wait(1.0);
  co_await tp::EndOfFrame();
  Des();
}

}  // namespace game
