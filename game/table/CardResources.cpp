/*
 * Loads the card art from the atlas into one shared component and hands out faces by rank and
 * suit. Instance creates the component on first use, Awake claims the static pointer and fills the
 * sprites, and the getters read from those lists, giving an empty sprite for an index outside
 * them. UseFourColours can rebuild both face lists later in the run, when the colour option
 * changes.
 */
#include "game/table/CardResources.h"

#include <string>

#include "engine/gfx/Atlas.h"
#include "engine/gfx/ParticleBurst.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/data/PlayerOptions.h"

namespace game {

CardResources& CardResources::Instance() {
  if (!instance) {
    tp::Node* node = tp::SceneManager::Global().PersistentRoot().AddChild("CardResources");
    // The dereference below relies on Awake having run by the time this call returns, because
    // Awake is what sets `instance`.
    node->AddComponent<CardResources>();
  }
  return *instance;
}

void CardResources::Awake() {
  if (instance && instance != this) {
    GetNode()->Destroy();
    return;
  }
  instance = this;
  auto get = [](const std::string& name) { return tp::Atlas::GetSprite(name); };
  mapBt = get("ui/mapBt");
  mapBtHui = get("ui/mapBtHui");
  mapBtGreen = get("ui/mapBtGreen");
  UseFourColours(PlayerOptions::DB_FourColourSuits());
  card_DefBack = get("cards/back");
  bomdObj = get("icons/bomb");
  cobwebObj = get("icons/cobweb");
  addCoinBack_Sprite = get("cards/coinback");
  fish_Big_Sprite = get("cards/fish_big");
  fish_Little_Sprite = get("cards/fish_little");
  wild_Sprite = get("cards/wild");
  addCard3_Sprite = get("cards/addcard3");
  volcanic_Sprite = get("cards/volcanic");
  red_Sprite = get("cards/red");
  black_Sprite = get("cards/black");
  golden_Sprite = get("cards/golden");
  end_Sprite = get("cards/end");
  // The list position is the PropsType value, as GetPropsSprite casts the enum straight to an
  // index, so the load order must follow the enum.
  for (int i = 0; i <= 10; ++i) reward_Sprite.push_back(get("icons/reward_" + std::to_string(i)));
  BX_Sprite = get("icons/box");
}

void CardResources::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void CardResources::GetCardSprite(int number, int abcd, tp::Sprite& num) const {
  // Rank 1 of suit 0 is entry 0 and rank 13 of suit 3 is 13 + 39 - 1 = 51, the last face.
  const int i = FaceIndex(number, abcd);
  num = i >= 0 && i < static_cast<int>(card_DefNumber.size()) ? card_DefNumber[i] : tp::Sprite{};
}

void CardResources::GetAddCoinSpriteNumber(int number, int abcd, tp::Sprite& num) const {
  const int i = FaceIndex(number, abcd);
  num = i >= 0 && i < static_cast<int>(card_CoinNumber.size()) ? card_CoinNumber[i] : tp::Sprite{};
}

tp::Sprite CardResources::GetPropsSprite(PropsType propsType) const {
  return GetRewardSprite(static_cast<int>(propsType));
}

tp::Sprite CardResources::GetRewardSprite(int index) const {
  return index >= 0 && index < static_cast<int>(reward_Sprite.size()) ? reward_Sprite[index] : tp::Sprite{};
}

tp::ParticleBurst* CardResources::AddStarTrail(tp::Node& at) {
  auto* trail = at.AddComponent<tp::ParticleBurst>();
  trail->sprite = tp::Atlas::GetSprite("icons/star");
  trail->count = 6;
  trail->rate = 45;
  trail->space = tp::ParticleSpace::World;
  trail->lifetimeMin = 0.3f;
  trail->lifetimeMax = 0.5f;
  trail->speedMin = 0.2f;
  trail->speedMax = 0.8f;
  trail->gravity = {0, 0};
  trail->startScale = 0.3f;
  trail->endScale = 0.05f;
  trail->sortingOrder = 500;
  return trail;
}

void CardResources::UseFourColours(bool four) {
  const std::string face = four ? "cards4/face4_" : "cards/face_";
  const std::string coin = four ? "cards4/coinface4_" : "cards/coinface_";
  // Without the clearing, a second call would append behind the old 52 faces, and every index
  // would still find the old art.
  card_DefNumber.clear();
  card_CoinNumber.clear();
  for (int i = 0; i < 52; ++i) {
    card_DefNumber.push_back(tp::Atlas::GetSprite(face + std::to_string(i)));
    card_CoinNumber.push_back(tp::Atlas::GetSprite(coin + std::to_string(i)));
  }
}

}  // namespace game
