/*
 * Starts and ends the tutorial guides. A start method checks that the game is on the main line,
 * writes any marks or gifts to the record, raises a flag and opens a window into a static slot.
 * Pointer windows carry a close method as onGone, which lowers the flag and drops the slot. Ask
 * lets standIn answer a call in place of the real guide, and GuideState reads the same slots to
 * tell the driver what is being pointed at.
 */
#include "game/guide/GuideControl.h"

#include <string>

#include "engine/app/Driver.h"
#include "engine/scene/Node.h"
#include "game/data/LevelManage.h"
#include "game/data/RecordBatch.h"
#include "game/data/RecordKeys.h"
#include "game/data/UserData.h"
#include "game/guide/GuideGreenPointUI.h"
#include "game/guide/GuidePointerUI.h"
#include "game/guide/OneSkillCardGuideAnim.h"
#include "game/platform/SDKVarnel.h"
#include "game/table/Card.h"
#include "game/table/GameBt.h"
#include "game/table/GameManage.h"
#include "game/table/GameUI.h"
#include "game/table/SkillItem.h"
#include "game/table/TableHint.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/Route.h"

namespace game {

namespace {

void Drop(tp::ComponentRef<MyUIBase>& slot) {
  if (MyUIBase* ui = slot.Get()) ui->Des();
  slot = {};
}

void ReportGift(PropsType item, int level) {
  if (SDKVarnel* bridge = SDKVarnel::Instance.Get())
    bridge->AaddResourceEventWithFlowType(1, std::string(Name(item)), 2, "引导", "Lv." + std::to_string(level));
}

// A button beside the table while it is slid in.
GuideFollow FollowButton(GameBt* bt, tp::Vec3 offset = {}) {
  // A null button gives a follower that never has a position. The other one holds a reference, so
  // it reports no position once the button has gone or slid out, rather than reading a dead
  // pointer.
  if (!bt) return [] { return std::optional<tp::Vec3>(); };
  tp::ComponentRef<GameBt> ref(bt);
  GuideFollow node = FollowNode(bt->GetNode(), offset);
  return [ref, node]() -> std::optional<tp::Vec3> {
    if (!ref || !ref->isShow) return std::nullopt;
    return node();
  };
}

template <class W>
W* OpenPointer(tp::ComponentRef<MyUIBase>& slot, GuideFollow what, nlohmann::json target, const std::string& key,
               void (*onGone)()) {
  // The slot's old window goes first, so a slot holds one pointer at a time. If the new window
  // does not open, the slot stays empty and null is returned.
  Drop(slot);
  W* w = MyUiManager::OpenUI<W>();
  if (!w) return nullptr;
  slot = w;
  // Set before Point, which may find its target already gone and close the window at once; the
  // close method then still runs.
  w->onGone = onGone;
  w->Point(std::move(what), std::move(target), key);
  return w;
}

nlohmann::json GuideState() {
  const auto window = [](MyUIBase* ui, nlohmann::json target) {
    return nlohmann::json{{"window", ui->GetNode()->Name()}, {"target", std::move(target)}};
  };
  // The order is a priority: the figure animation, the first open pointer in the list, the
  // walkthrough if it has a target, the hint, and last a walkthrough without a target.
  if (auto* a = dynamic_cast<OneSkillCardGuideAnim*>(GuideControl::anim.Get())) {
    nlohmann::json state = window(a, a->Target());
    state["figure"] = a->Figure();
    return state;
  }
  for (auto* slot : {&GuideControl::skillUI, &GuideControl::buyMoreCardUI, &GuideControl::backUI,
                     &GuideControl::addCoinUI, &GuideControl::taskGetRewardUI})
    if (auto* p = dynamic_cast<GuidePointerUI*>(slot->Get())) return window(p, p->target);
  auto* walk = dynamic_cast<GuideGreenPointUI*>(GuideControl::level1UI.Get());
  nlohmann::json walkTarget = walk ? walk->Target() : nlohmann::json();
  if (walk && !walkTarget.is_null()) return window(walk, std::move(walkTarget));
  // Once the walkthrough has had its say, the first level goes on pointing through the hint.
  if (nlohmann::json hint = GuideControl::LevelOneHint(); !hint.is_null())
    return nlohmann::json{{"window", "hint"}, {"target", std::move(hint)}};
  if (walk) return window(walk, nullptr);
  return nullptr;
}

}  // namespace

// Tries three sources in turn: the solver's move, the first card that fits, and the stock while
// cards_BottomPos2 has cards. With none of them the result is null, which GuideState passes over.
nlohmann::json GuideControl::LevelOneHint() {
  GameManage* gm = GameManage::instance;
  if (!gm || !gm->hintUp || gm->outGame || !GameManage::gameStar || !OnMainLine() || gm->level != 1 ||
      UserData::DB_OnePlayLevel(1))
    return nullptr;
  // The solver's next move when it has one (the card the hint shakes), else the first card that fits.
  if (nlohmann::json solved = HintJson(*gm); solved.contains("slot") || solved.contains("stock")) return solved;
  const std::vector<Card*> playable = gm->GetWarnAllAdjacentCard();
  if (!playable.empty()) return SlotTarget(playable.front());
  if (!gm->cards_BottomPos2.empty()) return {{"stock", true}};
  return nullptr;
}

bool GuideControl::Ask(std::string_view call, bool& answer) {
  if (!standIn) return false;
  answer = standIn(call);
  return true;
}

bool GuideControl::OnMainLine() { return GameManage::levelType() == LevelType::Gamel; }

int GuideControl::Level() {
  if (GameManage* gm = GameManage::instance) return gm->level;
  return Route::Level();
}

bool GuideControl::InitSkillAnim() {
  bool answer = false;
  if (Ask("InitSkillAnim", answer)) return answer;
  if (!OnMainLine()) return false;
  const int level = Level();
  // Each level comes one before the level where Init gives the item: 10 before 11 for the cobweb,
  // 19 before 20 for the fish, 28 before 29 for the bomb.
  if (level != 10 && level != 19 && level != 28) return false;
  Drop(anim);
  auto* a = MyUiManager::OpenUI<OneSkillCardGuideAnim>();
  if (!a) return false;
  anim = a;
  isGuideAnim = true;
  if (level == 10) {
    a->EntryCobweb();
    a->ShowSkip(true);
  } else if (level == 19) {
    a->EntryFish();
    a->ShowSkip(true);
  } else {
    a->EntryBomb();
    // The first bomb introduction is watched to the end.
    a->ShowSkip(UserData::DB_GuideAnim(28) == 1);
    // Written after the skip check above has read it; in the other order the first showing would
    // offer the skip as well.
    UserData::DB_GuideAnim(28, 1, true);
  }
  return isGuideAnim;
}

// Gives the item of level 11, 20 or 29 once and points at its button. On other levels, or when the
// mark is already set, it returns isGuide as it stands, so a guide already open still counts.
bool GuideControl::Init() {
  bool answer = false;
  if (Ask("Init", answer)) return answer;
  if (!OnMainLine()) return false;
  const int level = Level();
  PropsType item;
  if (level == 11) item = PropsType::Cobweb;
  else if (level == 20) item = PropsType::Fish;
  else if (level == 29) item = PropsType::Bomb;
  else return isGuide;
  if (UserData::DB_GuideMask(level) == 1) return isGuide;
  // The unlock, the mark and the gift land together: a kill in between grants once.
  // The walkthrough goes on either way; the notice has said that progress is not saved.
  (void)RecordBatch().Int(keys::SkillOpenState(item), 1).Int(keys::GuideMask(level), 1).Credit(item, 2).Commit();
  ReportGift(item, level);
  // Refreshed after the commit, so the item just unlocked can be among the shown buttons searched
  // below. With no such button the gift stands and no pointer opens.
  GameUI::ResetSkillItem_all();
  SkillItem* button = nullptr;
  if (GameUI::instance)
    for (SkillItem* s : GameUI::instance->skillItems)
      if (s->isShown && s->propsType == item) button = s;
  if (button) {
    tp::ComponentRef<SkillItem> ref(button);
    // The sliding face of the button is what takes the tap.
    tp::Node* face = button->GetNode()->Find("rect");
    if (!face) face = button->GetNode();
    GuideFollow node = FollowNode(face);
    OpenPointer<GuideSkillUI>(
        skillUI,
        [ref, node]() -> std::optional<tp::Vec3> {
          if (!ref || !ref->isShown) return std::nullopt;
          return node();
        },
        PathTarget(face), std::string(Name(item)) + "_Guide", &ClickItem);
    // The flag follows the window: if the pointer did not open or has closed again, isGuide is
    // false and does not hold back later guides.
    isGuide = skillUI.Alive();
  }
  return isGuide;
}

void GuideControl::Level_1Guide() {
  bool answer = false;
  if (Ask("Level_1Guide", answer) || !OnMainLine()) return;
  Drop(level1UI);
  isLevelGuide = true;
  level1UI = MyUiManager::OpenUI<GuideGreenPointUI>();
  if (!level1UI) isLevelGuide = false;
}

void GuideControl::ClickItem() {
  bool answer = false;
  if (Ask("ClickItem", answer) || !OnMainLine()) return;
  isGuide = false;
  Drop(skillUI);
}

// The position is compared exactly, so the caller has to pass the card's own position, not a
// computed one. The record is marked only after the card is found, so a miss leaves the mark
// unset.
void GuideControl::InitOneOpenAddCoinCard(tp::Vec3 pos) {
  bool answer = false;
  if (Ask("InitOneOpenAddCoinCard", answer) || !OnMainLine() || isGuide) return;
  GameManage* gm = GameManage::instance;
  Card* card = nullptr;
  if (gm)
    for (Card* c : gm->cards_ShowPos)
      if (c->cardSkillType == CardSkillType::AddCoin && c->GetNode()->Position() == pos) card = c;
  if (!card) return;
  UserData::DB_IsOneOpenAddCoinCard(true);
  // The flags go up first: a pointer whose card is already gone closes them again at once.
  isCoinGuide = isGuide = true;
  OpenPointer<GuideOpenAddCoinCardUI>(addCoinUI, FollowCard(card), SlotTarget(card),
                                      "Clear this card to collect its coins!", &CloseAddCoinCardItem);
}

void GuideControl::CloseAddCoinCardItem() {
  bool answer = false;
  if (Ask("CloseAddCoinCardItem", answer) || !OnMainLine()) return;
  isCoinGuide = isGuide = false;
  Drop(addCoinUI);
}

// The wild and volcano gifts: two items written together with the mark that they were given,
// then pointed at on their button, which shows from here on.
void GuideControl::GiftAtButton(std::string_view call, std::string_view markKey, PropsType item, const char* textKey) {
  bool answer = false;
  if (Ask(call, answer) || !OnMainLine()) return;
  (void)RecordBatch().Int(markKey, 1).Credit(item, 2).Commit();  // the walkthrough goes on either way
  ReportGift(item, Level());
  GameManage* gm = GameManage::instance;
  GameBt* bt = !gm ? nullptr : item == PropsType::Wild ? gm->wildBt : gm->volcanicBt;
  // The gift is already written at this point; without a button there is nothing to point at, so
  // isGuide stays as it was.
  if (!bt) return;
  isGuide = true;
  if (item == PropsType::Wild) bt->ResetWild();
  else bt->ResetVolcanic();
  bt->Show(true);
  OpenPointer<GuideCardSkillUI>(skillUI, FollowButton(bt), PathTarget(bt->GetNode()), textKey, &ClickItem);
}

void GuideControl::InitCardSkillGuide() {
  GiftAtButton("InitCardSkillGuide", keys::kSongWild2_3, PropsType::Wild, "Wild_Guide");
}

void GuideControl::InitCardSkillGuide_Volcano() {
  GiftAtButton("InitCardSkillGuide_Volcano", keys::kSongVolcanic24, PropsType::Volcano, "Volcano_Guide");
}

// Does the work of OpenPointer by hand, because this window marks several cards instead of
// following one target. It shares skillUI and ClickItem with the item guides. The mark is written
// first, so it stands even if the window does not open.
void GuideControl::InitCardSkillGuide_Golden(const std::vector<Card*>& cards) {
  bool answer = false;
  if (Ask("InitCardSkillGuide_Golden", answer) || !OnMainLine()) return;
  UserData::DB_GoldenGuide(true);
  Drop(skillUI);
  auto* w = MyUiManager::OpenUI<GuideCardGoldenUI>();
  if (!w) return;
  skillUI = w;
  isGuide = true;
  w->onGone = &ClickItem;
  w->Mark(cards);
}

void GuideControl::InitCardSkillGuide_Back() {
  bool answer = false;
  if (Ask("InitCardSkillGuide_Back", answer) || !OnMainLine()) return;
  // The undo pointer does not open over a guide or the level 1 walkthrough. Further down only
  // isBackGuide goes up, so checks of isGuide alone do not see this guide.
  if (isGuide || level1UI.Alive()) return;
  GameManage* gm = GameManage::instance;
  if (!gm || !gm->backBt) return;
  UserData::DB_FreeGoBackCount(1);
  gm->SetBackShowHide();
  isBackGuide = true;
  OpenPointer<GuideBackUI>(backUI, FollowButton(gm->backBt, {0, 17, 0}), PathTarget(gm->backBt->GetNode()),
                           "Tap the undo button to take back a move.", &CloseBackItem);
}

void GuideControl::CloseBackItem() {
  isBackGuide = false;
  bool answer = false;
  if (Ask("CloseBackItem", answer) || !OnMainLine()) return;
  Drop(backUI);
}

void GuideControl::InitBuyMoreCardGuide() {
  bool answer = false;
  if (Ask("InitBuyMoreCardGuide", answer) || !OnMainLine()) return;
  if (isGuide && isBackGuide) return;
  tp::Node* buy = GameUI::instance && GameUI::instance->readyEndObj
                      ? GameUI::instance->readyEndObj->Find("buyMoreCardObj")
                      : nullptr;
  // Checked before the commit, so no free purchase is given when there is no button to point at.
  if (!buy) return;
  (void)RecordBatch()  // the walkthrough goes on either way
      .Int(keys::kFreeBuyMoreCardCount, UserData::DB_FreeBuyMoreCardCount() + 1)
      .Int(keys::kIsOneBuyMoreCard, 1)
      .Commit();
  isGuide = true;
  OpenPointer<GuideBuyMoreCardUI>(buyMoreCardUI, FollowNode(buy), PathTarget(buy), "Out of cards? Buy five more here.",
                                  &CloseBuyMoreCardItem);
}

void GuideControl::CloseBuyMoreCardItem() {
  bool answer = false;
  if (Ask("CloseBuyMoreCardItem", answer) || !OnMainLine()) return;
  isGuide = false;
  Drop(buyMoreCardUI);
}

bool GuideControl::OpenStockCardBubble(int index) {
  GameManage* gm = GameManage::instance;
  Card* waste = gm ? gm->GetPos1Card() : nullptr;
  // Points at the card from GetPos1Card, or at the empty place bottom_Pos1 when there is none;
  // with neither, no bubble opens.
  tp::Node* at = waste ? waste->GetNode() : (gm ? gm->bottom_Pos1 : nullptr);
  if (!at) return false;
  isBottom2SkillGuide = isGuide = true;
  OpenPointer<GuideRedBlalckSkillUI>(skillUI, FollowNode(at), {{"stock", true}}, GuideRedBlalckSkillUI::TextKey(index),
                                     &CloseARBItem);
  return true;
}

// The first add-three, red or black card: marked as met as its bubble opens.
bool GuideControl::FirstStockCard(std::string_view call, void (*markMet)(bool), int index) {
  bool answer = false;
  if (Ask(call, answer)) return answer;
  if (!OnMainLine() || isGuide) return false;
  // Set before the bubble is tried, so the card counts as met even when OpenStockCardBubble finds
  // no place and returns false.
  markMet(true);
  return OpenStockCardBubble(index);
}

// The index picks the bubble's text through TextKey: 0 for add-three, 1 for red, 2 for black.
bool GuideControl::InitOneOpenAdd3CoinCard() {
  return FirstStockCard("InitOneOpenAdd3CoinCard", &UserData::DB_IsOneAdd3Card, 0);
}
bool GuideControl::InitOneOpenRedCard() { return FirstStockCard("InitOneOpenRedCard", &UserData::DB_IsOneRed, 1); }
bool GuideControl::InitOneOpenBlackCard() {
  return FirstStockCard("InitOneOpenBlackCard", &UserData::DB_IsOneBlack, 2);
}

void GuideControl::CloseARBItem() {
  isBottom2SkillGuide = false;
  bool answer = false;
  if (Ask("CloseARBItem", answer) || !OnMainLine()) return;
  isGuide = false;
  Drop(skillUI);
}

bool GuideControl::Exists() {
  GameManage* gm = GameManage::instance;
  return gm && gm->GetNode();
}

void GuideControl::InitTaskGetRewardGuide(tp::Node* target) {
  bool answer = false;
  // A null target ends the call before the flag is raised or an older pointer is dropped.
  if (Ask("InitTaskGetRewardGuide", answer) || !OnMainLine() || !target) return;
  isGuide = true;
  OpenPointer<GuideTaskGetRewardUI>(taskGetRewardUI, FollowNode(target), PathTarget(target),
                                    "Collect your task reward here!", &ClosetaskGetRewardItem);
}

void GuideControl::ClosetaskGetRewardItem() {
  bool answer = false;
  if (Ask("ClosetaskGetRewardItem", answer) || !OnMainLine()) return;
  isGuide = false;
  Drop(taskGetRewardUI);
}

void GuideControl::CloseLevel1Item() {
  bool answer = false;
  if (Ask("CloseLevel1Item", answer) || !OnMainLine()) return;
  isLevelGuide = false;
  Drop(level1UI);
}

// Empties the slots without calling Des, so windows still open are not closed here. standIn stays
// as well; ResetForTests clears it.
void GuideControl::Reset() {
  isGuide = isGuideAnim = isCoinGuide = isLevelGuide = isBackGuide = isBottom2SkillGuide = false;
  for (auto* slot : {&skillUI, &level1UI, &backUI, &buyMoreCardUI, &taskGetRewardUI, &addCoinUI, &anim}) *slot = {};
}

void GuideControl::ResetForTests() {
  Reset();
  standIn = nullptr;
}

// Ties each guide window type to its name for MyUiManager, so a new guide window needs a line here
// too. The driver's guide field is answered by GuideState.
void GuideControl::Register() {
  MyUiManager::RegisterWindow<GuideSkillUI>(GuideSkillUI::kWindowName);
  MyUiManager::RegisterWindow<GuideCardSkillUI>(GuideCardSkillUI::kWindowName);
  MyUiManager::RegisterWindow<GuideCardGoldenUI>(GuideCardGoldenUI::kWindowName);
  MyUiManager::RegisterWindow<GuideBackUI>(GuideBackUI::kWindowName);
  MyUiManager::RegisterWindow<GuideBuyMoreCardUI>(GuideBuyMoreCardUI::kWindowName);
  MyUiManager::RegisterWindow<GuideOpenAddCoinCardUI>(GuideOpenAddCoinCardUI::kWindowName);
  MyUiManager::RegisterWindow<GuideRedBlalckSkillUI>(GuideRedBlalckSkillUI::kWindowName);
  MyUiManager::RegisterWindow<GuideTaskGetRewardUI>(GuideTaskGetRewardUI::kWindowName);
  MyUiManager::RegisterWindow<GuideGreenPointUI>(GuideGreenPointUI::kWindowName);
  MyUiManager::RegisterWindow<OneSkillCardGuideAnim>(OneSkillCardGuideAnim::kWindowName);
  tp::Driver::AddStateField("guide", GuideState);
}

}  // namespace game
