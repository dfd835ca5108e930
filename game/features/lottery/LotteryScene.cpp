// "LotteryScene": a camera, the window manager, and the table from the template
// "UI/LotteryScene" run by LotteryManage; the driver's "lottery" field.
#include "engine/app/Driver.h"
#include "engine/gfx/Atlas.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Canvas.h"
#include "engine/res/TemplateLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/features/lottery/LotteryManage.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/SceneSkeleton.h"
#include "game/ui/WindowDriver.h"

namespace game {

namespace {

void BuildLotteryScene(tp::Node& root) {
  // The letterbox bars show the card table's cloth, as the lottery's cards lie on it.
  tp::Node* table =
      BuildTemplateScene(root, {.background = tp::Color::Rgba8(18, 70, 48), .backdrop = "bg_table/bg_table"},
                         "UI/LotteryScene");
  table->AddComponent<LotteryManage>();
  if (tp::Node* hud = table->Find("Top")) hud->AddComponent<LotteryUI>();
}

// Null stands for a card still face down or without an entry. The end mark is tested before the
// item is named, because GetProps has no item of its own for it and would fall through to
// FreePlay.
nlohmann::json PrizeJson(const LotteryCard& card) {
  if (!card.faceUp || !card.reward) return nullptr;
  if (card.reward->rewardType == static_cast<int>(LotteryRewardType::End)) return "end";
  return {{"type", Name(card.propsType)}, {"count", card.count}};
}

nlohmann::json LotteryState() {
  LotteryManage* m = LotteryManage::instance.Get();
  if (!m) return nullptr;
  nlohmann::json cards = nlohmann::json::array(), kept = nlohmann::json::array();
  // A card whose node is gone stays in the list with an empty path, so positions here match the
  // indices used by CardClick and by endLotteryCards.
  for (const LotteryCard& c : m->lotteryCards)
    cards.push_back(
        {{"path", c.node.Alive() ? DriverPath(*c.node.Get()) : ""}, {"turned", c.faceUp}, {"prize", PrizeJson(c)}});
  // endLotteryCards holds indices into lotteryCards, not cards, so lotteryCards must not be
  // reordered or shortened while they are in use.
  for (int i : m->endLotteryCards) kept.push_back(PrizeJson(m->lotteryCards[i]));
  // The scene's buttons that can be pressed now, with the paths `tap ui` takes.
  nlohmann::json buttons = nlohmann::json::array();
  for (tp::Button* b : m->GetNode()->GetComponentsInChildren<tp::Button>())
    if (b->IsInteractable() && b->GetNode()->ActiveInHierarchy()) buttons.push_back(DriverPath(*b->GetNode()));
  return {{"cards", cards}, {"kept", kept}, {"over", m->isGameOver}, {"doubled", m->isx2Reward}, {"buttons", buttons}};
}

}  // namespace

// Only hands over the two functions. The state field can be registered before the scene is ever
// built, since LotteryState returns null while no LotteryManage is alive.
void RegisterLotteryScene() {
  tp::SceneManager::Global().RegisterScene("LotteryScene", BuildLotteryScene);
  tp::Driver::AddStateField("lottery", LotteryState);
}

}  // namespace game
