/*
 * Books a reward in the player's record and then plays it as popping tiles and flying coins. Show
 * reads the arguments, credits them and clears what an earlier showing left; ShowAnim then runs
 * ItemSequence, which starts a TilePop for each tile and a CoinFlight for each coin tile. Both
 * ItemSequence and CoinFlight end in Close, and HideAnim fades the window out. Because the record
 * is written before the animation starts, an interrupted animation loses no reward.
 */
#include "game/ui/RewardUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/Random.h"
#include "engine/gfx/Atlas.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/RectTransform.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioManage.h"
#include "game/data/UserData.h"
#include "game/effects/AnimSkeleton.h"
#include "game/ui/CoinRefresh.h"
#include "game/ui/CoinText.h"
#include "game/ui/MyUiManager.h"

namespace game {

namespace {

constexpr const char* kFireworksAnimation = "animation";

}  // namespace

void RewardUI::Awake() {
  MyUIBase::Awake();
  posRect = FindPath("rect/posRect");
  obj = FindPath("rect/posRect/obj");
  canvasGroup = GetNode()->GetComponent<tp::CanvasGroup>();
  yhObj = FindPath("rect/yhObj");
  coinRect = FindPath("coinRect");
  if (tp::Node* n = FindPath("coinRect/coinText")) coinText = n->GetComponent<tp::Text>();
  targetPosObj = FindPath("coinRect/targetPosObj");
  coinObj = FindPath("coinObj");
  if (yhObj.Alive()) fireworks_ = AnimSkeleton::AddToNode_UI(yhObj.Get(), SkeletonAnimName::varnel_fireworks_liga);
}

// Argument 0 is a map with one count per prop, argument 1 a map with several counts per prop, and
// argument 2 tells whether the record already holds the reward. When both maps are given, the
// first one is used.
void RewardUI::Show(const UIArgs& objs) {
  if (yhObj.Alive()) {
    yhObj->SetActive(true);
    if (fireworks_) fireworks_->SetAnimation(0, kFireworksAnimation, true);
  }
  if (tp::CanvasGroup* g = canvasGroup.Get()) g->SetAlpha(1);
  const RewardListMap* listForm = UIArg<RewardListMap>(objs, 1);
  dicList = listForm ? std::optional<RewardListMap>(*listForm) : std::nullopt;
  const RewardMap* dictionary = UIArg<RewardMap>(objs, 0);
  dic = dictionary ? std::optional<RewardMap>(*dictionary) : std::nullopt;
  const bool* credited = UIArg<bool>(objs, 2);
  alreadyCredited = credited && *credited;
  // Credited the moment it is given: whatever opens on top or closes this window, the window
  // only shows what the record already holds.
  tiles_.clear();
  if (dic) {
    for (const auto& [key, count] : *dic) tiles_.push_back({key, count, 0});
  } else if (dicList) {
    for (const auto& [key, counts] : *dicList)
      for (int count : counts) tiles_.push_back({key, count, 0});
  }
  int coins = UserData::DB_Coin();
  // With 500 coins on record and credited coin tiles of 100 and 50, counting starts at 350, so the
  // tiles show 350 to 450 and 450 to 500. Uncredited coins start from the record as it is.
  if (alreadyCredited)
    for (const Tile& t : tiles_)
      if (t.key == PropsType::Coins) coins -= t.count;
  for (Tile& t : tiles_) {
    if (t.key != PropsType::Coins) {
      if (!alreadyCredited) UserData::DB_Props(t.key, t.count);
      continue;
    }
    t.coinsBefore = coins;
    coins += t.count;
    // DB_Coin is handed the running total and not the tile's own count, so several coin tiles add
    // up.
    if (!alreadyCredited) UserData::DB_Coin(coins);
  }
  // A reward shown again replaces the last one's tiles and coins on the screen.
  for (auto* group : {&shownTiles_, &list})
    for (tp::NodeRef& n : *group)
      if (n.Alive()) n->Destroy();
  shownTiles_.clear();
  list.clear();
  // A flight left running would go on spawning coins and would close the new showing when it
  // ended.
  for (tp::SequenceHandle& f : coinFlights_) f.Stop();
  coinFlights_.clear();
  FitPanel(static_cast<int>(tiles_.size()));
  MyUIBase::Show(objs);
}

// Sizes the frame from the outermost tile centres. Six tiles reach 300 sideways and 180 up and
// down, giving a width of 600 + 350 + 140 = 1090 and a height of 360 + 221 + 105 + 140 = 826. Five
// tiles would need only 790, so the minimum of 900 applies.
void RewardUI::FitPanel(int n) {
  constexpr float kTileW = 250, kTileH = 170, kMargin = 70, kRibbonBand = 105, kMinWidth = 900;
  float maxX = 0, minY = 0, maxY = 0;
  for (int k = 1; k <= n; ++k) {
    const tp::Vec2 at = TilePosition(n, k);
    maxX = std::max(maxX, std::abs(at.x));
    minY = std::min(minY, at.y);
    maxY = std::max(maxY, at.y);
  }
  // Popped tiles grow by a third before they settle.
  const float w = std::max(kMinWidth, 2 * maxX + kTileW * 1.4f + 2 * kMargin);
  const float h = (maxY - minY) + kTileH * 1.3f + kRibbonBand + 2 * kMargin;
  auto resize = [](tp::Node* node, tp::Vec2 size) {
    if (auto* rt = node ? node->GetComponent<tp::RectTransform>() : nullptr) rt->sizeDelta = size;
  };
  auto place = [](tp::Node* node, tp::Vec2 at) {
    if (auto* rt = node ? node->GetComponent<tp::RectTransform>() : nullptr) rt->SetAnchoredPosition(at);
  };
  resize(FindPath("rect"), {w, h});
  resize(FindPath("rect/Frame"), {w, h});
  place(FindPath("rect/Ribbon"), {0, h / 2 - 20});
  // The tiles centred in the frame below the ribbon.
  place(posRect.Get(), {0, -kRibbonBand / 2 - (maxY + minY) / 2});
}

void RewardUI::ShowAnim() { StartOpenSequence(OpeningSequence()); }

tp::Coroutine RewardUI::OpeningSequence() {
  co_await tp::EndOfFrame();
  if (!dic && !dicList) co_return;
  co_await ItemSequence(tiles_);
}

// The tiles are taken by value because the coroutine outlives the call and a new Show clears
// tiles_ while it may be suspended.
tp::Coroutine RewardUI::ItemSequence(std::vector<Tile> tiles) {
  const int n = static_cast<int>(tiles.size());
  int i = 0;
  double coinPause = 0;
  for (const Tile& entry : tiles) {
    co_await tp::Wait(0.2);
    // The window's nodes can disappear during any wait, so they are checked again after each one.
    if (!obj.Alive() || !posRect.Alive()) co_return;
    tp::Node* tile = obj->Instantiate(posRect.Get());
    tile->SetName("Tile");
    shownTiles_.push_back(tile->Ref());
    tile->SetActive(true);
    const tp::Vec2 at = TilePosition(n, i + 1);
    tile->SetLocalPosition({at.x, at.y, 0});
    if (tp::Node* label = tile->Find("Text"))
      if (auto* t = label->GetComponent<tp::Text>())
        t->SetText(entry.key == PropsType::Coins ? CoinText(entry.count) : std::to_string(entry.count));
    if (tp::Node* img = tile->Find("Img"))
      if (auto* image = img->GetComponent<tp::Image>()) image->sprite = GetPropsSprite(entry.key);
    // The pop delay comes on top of the 0.2 seconds between tiles: the third tile is created at
    // 0.6 seconds and starts to grow at 0.8.
    StartSequence(TilePop(tile->Ref(), static_cast<float>(i) * 0.1f));
    if (entry.key == PropsType::Coins) {
      // The flight gets the tile's position, not its node, so it does not depend on the tile
      // staying alive.
      coinFlights_.push_back(StartSequence(CoinFlight(entry.coinsBefore, entry.count, InWindowPlane(*tile))));
      coinPause += 0.3;
    }
    ++i;
  }
  // Four tiles, one of them coins, wait 3 * 0.25 + 0.3 = 1.05 seconds. An empty reward goes
  // straight on to Close.
  co_await tp::Wait(n > 0 ? (n - 1) * 0.25 + coinPause : 0.0);
  CoinRefresh::Call(CoinRefresh::MapUI_ResetCoin);
  CoinRefresh::Call(CoinRefresh::GameUI_ResetCoinText);
  Close();
}

tp::Coroutine RewardUI::TilePop(tp::NodeRef tile, float delay) {
  if (!tile.Alive()) co_return;
  tile->SetLocalScale({0, 0, 1});
  if (delay > 0) co_await tp::Wait(delay);
  if (!tile.Alive()) co_return;
  AudioManage::Play3DME("领取奖励声音");
  // The tile overshoots, dips to 0.8 and settles at its normal size, 0.55 seconds in all. FitPanel
  // leaves room for the overshoot.
  co_await tile->DOScale(tp::Vec3{1.4f, 1.3f, 1}, 0.2f);
  if (!tile.Alive()) co_return;
  co_await tile->DOScale(0.8f, 0.2f);
  if (!tile.Alive()) co_return;
  co_await tile->DOScale(1.0f, 0.15f);
}

tp::Coroutine RewardUI::CoinFlight(int start, int added, tp::Vec2 from) {
  if (tp::Text* t = coinText.Get()) t->SetText(CoinText(start));
  co_await tp::Wait(0.5);
  const int target = start + added;
  const int n = CoinCount(added);
  if (coinRect.Alive()) coinRect->DOLocalMoveX(50, 0.2f);
  const float unitsPerWorld = MyUiManager::action.Alive() ? MyUiManager::action->CanvasUnitsPerWorldUnit() : 108.0f;
  auto& random = tp::Random::Looks();  // how the coins fly, nothing more
  std::vector<tp::NodeRef> spawned;
  for (int k = 0; k < n; ++k) {
    if (!coinObj.Alive()) co_return;
    AudioManage::Play3DME("胜利弹金币");
    tp::Vec2 dir{static_cast<float>(random.Range(-10, 10)), static_cast<float>(random.Range(-10, 10))};
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    // Both random parts can be zero; the check avoids dividing by zero, and such a coin appears
    // exactly at the starting point.
    if (len > 0) dir = {dir.x / len, dir.y / len};
    // The scatter is chosen in world units: at 108 canvas units each, the farthest coin lies about
    // 259 units away.
    const float distance = random.Range(0.0f, 2.4f) * unitsPerWorld;
    tp::Node* coin = coinObj->Instantiate(GetNode());
    coin->SetName("Coin");
    coin->SetActive(true);
    coin->SetLocalPosition({from.x + dir.x * distance, from.y + dir.y * distance, 0});
    coin->SetLocalScale({0, 0, 1});
    tp::NodeRef ref = coin->Ref();
    coin->DOScale(0.9f, 0.3f).OnComplete([ref] {
      if (ref.Alive()) ref->DOScale(0.7f, 0.2f);
    });
    // `list` lets the next Show remove the coins, while `spawned` holds those of this flight
    // alone, since several flights can run at once.
    list.push_back(ref);
    spawned.push_back(ref);
    // Pauses after coins 0, 5, 10 and so on, so the coins burst out in groups.
    if (k % 5 == 0) co_await tp::Wait(0.1);
  }
  co_await tp::Wait(0.2);
  // The count runs for 0.04 seconds per five coins, so ten coins take 0.08 seconds, the same as
  // the pauses in the loop below.
  if (tp::Text* counter = coinText.Get())
    tp::DOCount(start, target, 0.04f * static_cast<float>(n / 5), [counter](int v) {
      counter->SetText(CoinText(v));
    }).SetLink(counter->GetNode());
  const tp::Vec2 home = targetPosObj.Alive() ? InWindowPlane(*targetPosObj.Get()) : tp::Vec2{-860, 480};
  for (size_t k = 0; k < spawned.size(); ++k) {
    if (tp::Node* coin = spawned[k].Get(); coin && spawned[k].Alive()) {
      // Stops the popping tweens, which would otherwise work against the shrinking started next.
      coin->KillTweens();
      coin->DOScale(0.0f, 0.5f).SetEase(tp::Ease::InQuart);
      coin->DOLocalMove({home.x, home.y, 0}, 0.5f).SetEase(tp::Ease::InQuart);
    }
    if (k % 5 == 0) co_await tp::Wait(0.04);
  }
  if (coinRect.Alive()) coinRect->DOScaleY(0.0f, 0.2f).SetDelay(0.5f);
  // Long enough for the last coins' half-second flight and for the counter, which folds away 0.5
  // seconds later within 0.2 seconds.
  co_await tp::Wait(1.0);
  Close();
}

void RewardUI::HideAnim() { StartClose(ClosingSequence()); }

tp::Coroutine RewardUI::ClosingSequence() {
  co_await tp::Wait(1.0);
  const bool hasBg = bg.Alive();
  if (hasBg) {
    // `rect` may be the window's own node; deactivating that would hide the whole window before it
    // could fade.
    if (rect.Alive() && rect.Get() != GetNode()) rect->SetActive(false);
    FadeBg(0.0f, 0.5f);
  }
  if (tp::CanvasGroup* g = canvasGroup.Get()) {
    // Each step keeps 85 percent of the alpha, so from 1 it takes 19 steps of 0.02 seconds to fall
    // below 0.05. The group is fetched again after each wait because it may have been destroyed.
    while (g->GetAlpha() > 0.05f) {
      co_await tp::Wait(0.02);
      g = canvasGroup.Get();
      if (!g) break;
      g->SetAlpha(g->GetAlpha() * 0.85f);
    }
    if (g) g->SetAlpha(0);
  }
  AudioManage::Play2DME("按钮");
  CoinRefresh::Call(CoinRefresh::MapUI_ResetCoin);
  CoinRefresh::Call(CoinRefresh::ZhuanPan_ResetCoinText);
  MyUiManager::ResetUI();
  if (hasBg) {
    if (rect.Alive() && rect.Get() != GetNode()) rect->SetActive(false);
    FadeBg(0.0f, 0.2f);
  }
  co_await tp::EndOfFrame();
  Des();
}

// Tiles and flying coins have different parents, so a node's origin is taken to the screen and
// back into this window's plane. Without a canvas or a layout, the node's Position() is used as it
// is.
tp::Vec2 RewardUI::InWindowPlane(const tp::Node& node) const {
  tp::Canvas* canvas = GetNode()->GetComponentInParent<tp::Canvas>();
  tp::Affine2 toScreen;
  tp::Rect r;
  if (!canvas || !canvas->Layout(node, toScreen, r)) return {node.Position().x, node.Position().y};
  return canvas->ScreenToNodePlane(toScreen.Apply({0, 0}), *GetNode());
}

// Looks up the centre of tile k, counted from 1, among n. For nine tiles, the first is alone at
// the top, 2 to 5 form the middle row and 6 starts the bottom row at (-450, -180). A single tile,
// more than twelve or a k out of range gives the centre.
tp::Vec2 RewardUI::TilePosition(int n, int k) {
  static const std::vector<std::vector<tp::Vec2>> kLayouts = [] {
    const std::vector<tp::Vec2> row4a{{-450, 0}, {-150, 0}, {150, 0}, {450, 0}};
    auto row4 = [](float y) { return std::vector<tp::Vec2>{{-450, y}, {-150, y}, {150, y}, {450, y}}; };
    auto join = [](std::vector<tp::Vec2> head, std::initializer_list<std::vector<tp::Vec2>> rows) {
      for (const auto& r : rows) head.insert(head.end(), r.begin(), r.end());
      return head;
    };
    std::vector<std::vector<tp::Vec2>> l(13);
    l[2] = {{-150, 0}, {150, 0}};
    l[3] = {{-300, 0}, {0, 0}, {300, 0}};
    l[4] = row4a;
    l[5] = {{0, 180}, {-150, 0}, {150, 0}, {-150, -180}, {150, -180}};
    l[6] = {{0, 180}, {-150, 0}, {150, 0}, {-300, -180}, {0, -180}, {300, -180}};
    l[7] = {{0, 180}, {-300, 0}, {0, 0}, {300, 0}, {-300, -180}, {0, -180}, {300, -180}};
    l[8] = join(row4(100), {row4(-100)});
    l[9] = join({{0, 180}}, {row4(0), row4(-180)});
    l[10] = join({{-150, 180}, {150, 180}}, {row4(0), row4(-180)});
    l[11] = join({{-300, 180}, {0, 180}, {300, 180}}, {row4(0), row4(-180)});
    l[12] = join(row4(180), {row4(0), row4(-180)});
    return l;
  }();
  if (n < 2 || n > 12 || k < 1 || k > n) return {0, 0};
  return kLayouts[static_cast<size_t>(n)][static_cast<size_t>(k - 1)];
}

// One coin per 500, kept between 10 and 30: 7600 gives 15. The limits meet the division without a
// jump, since 5000 gives 10 and 15499 gives 30.
int RewardUI::CoinCount(int added) {
  if (added < 5000) return 10;
  if (added > 15499) return 30;
  return added / 500;
}

// The sprite name contains the enum's number, so renumbering PropsType would change which icon a
// prop shows.
tp::Sprite RewardUI::GetPropsSprite(PropsType propsType) {
  return tp::Atlas::GetSprite("icons/reward_" + std::to_string(static_cast<int>(propsType)));
}

}  // namespace game
