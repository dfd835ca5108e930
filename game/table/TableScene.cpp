/*
 * Builds the card table's scene in code and opens the running game to the driver, for reading and
 * for playing. The scene builder wires camera, marker, card piles, controller and HUD together
 * through plain node pointers. The driver side finds the current game through GameManage::instance
 * on every call, so nothing here holds on to a table that a scene change has replaced. Card taps
 * are injected as screen input and followed by one engine frame, while giving up calls the game
 * directly.
 */
#include "game/table/TableScene.h"

#include "engine/app/Driver.h"
#include "engine/app/Engine.h"
#include "engine/gfx/Atlas.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/data/UserData.h"
#include "game/guide/GuideControl.h"
#include "game/table/BuildCard.h"
#include "game/table/Card.h"
#include "game/table/DealCheck.h"
#include "game/table/GameManage.h"
#include "game/table/GameUI.h"
#include "game/table/GameUIAdaptation.h"
#include "game/table/GreenPointUI.h"
#include "game/table/TableHint.h"
#include "game/table/TableKeys.h"
#include "game/table/WinPointUI.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/Route.h"
#include "game/ui/SceneSkeleton.h"

namespace game {

namespace {

constexpr float kCameraSize = TableCameraFit::kHalfHeight;

void BuildGameScene(tp::Node& root) {
  GuideControl::Reset();
  // The letterbox bars of a window outside 4:3..21:9 show the table's cloth.
  auto* cam = AddSceneCamera(root, {.halfHeight = kCameraSize, .backdrop = "bg_table/bg_table"});
  tp::Node* camNode = cam->GetNode();
  tp::Node* bottomMarker = camNode->AddChild("bottomPos");
  // The marker is handed over only after the component exists; TableCameraFit fits again in Start,
  // and that is when the marker gets its place.
  camNode->AddComponent<TableCameraFit>()->bottomPos = bottomMarker;

  tp::Node* bg = root.AddChild("BackGround");
  bg->SetLocalPosition({0, 0, 100});
  auto* bgSprite = bg->AddComponent<tp::SpriteRenderer>();
  bgSprite->sprite = tp::Atlas::GetSprite("bg_table/bg_table");
  bgSprite->sortingOrder = -30000;
  if (!bgSprite->sprite.Empty()) {
    // The larger of the two ratios is used for both axes, so the cloth covers the tallest and the
    // widest view without being distorted. SizeFor(4/3) is 7, which asks for 14 units of height,
    // and 21:9 asks for about 23.3 of width; a sprite of 20 by 10 units would be scaled by
    // max(1.4, 1.17) = 1.4.
    const tp::Vec2 size = bgSprite->sprite.WorldSize();
    // From 4:3 (the tallest view) to 21:9 (the widest).
    const float s =
        std::max(2 * TableCameraFit::SizeFor(4.0f / 3.0f) / size.y, 2 * kCameraSize * 21.0f / 9.0f / size.x);
    bg->SetLocalScale({s, s, 1});
  }

  tp::Node* table = root.AddChild("Table");
  table->SetLocalPosition({0, 1.0f, 0});
  tp::Node* show = table->AddChild("show_Pos");
  tp::Node* bottom = root.AddChild("Bottom");
  // Left of centre, so that on 4:3 screens the waste pile still clears the buttons at the right.
  bottom->SetLocalPosition({-1.0f, -kCameraSize + TableCameraFit::kBottomMargin, 0});
  // The strip starts at y = -5 + 1.55 = -3.45, which is where the marker sits on 16:9 and wider
  // screens. On 4:3 the camera's size is 7 and the marker drops to -5.45 below the camera, so the
  // strip has to be pinned to it again.
  auto* adaptation = bottom->AddComponent<GameUIAdaptation>();
  adaptation->cam = cam;
  adaptation->bottomPos = bottomMarker;
  adaptation->bottomObj = bottom;
  tp::Node* stock = bottom->AddChild("bottom_Pos2");
  stock->SetLocalPosition({0.2f, 0, 0});
  tp::Node* waste = bottom->AddChild("bottom_Pos1");
  waste->SetLocalPosition({2.2f, 0, -1});

  tp::Node* controller = root.AddChild("GameManage");
  controller->AddComponent<BuildCard>();
  auto* gm = controller->AddComponent<GameManage>();
  controller->AddComponent<TableKeys>();
  gm->backGround = bg;
  gm->show_Pos = show;
  gm->bottom_Pos1 = waste;
  gm->bottom_Pos2 = stock;
  gm->b2Sizes = {bottom};
  // The HUD comes last, when the controller it receives already has its piles and background set.
  BuildGameHud(root, *gm);
}

// Only tableau cards are written with a slot, the number that "tap card" takes; waste and stock
// cards go without one.
nlohmann::json CardJson(const Card* c, bool withSlot) {
  nlohmann::json j;
  if (withSlot) j["slot"] = c->cardNumber;
  j["rank"] = c->number;
  j["suit"] = c->abcd;
  j["kind"] = std::string(Name(c->cardSkillType));
  return j;
}

// For commands that need a game: a missing table becomes a driver error here, whereas TableState
// answers null for it.
GameManage& LiveTable() {
  GameManage* gm = GameManage::instance;
  if (!gm || !gm->GetNode()) throw tp::DriverError("no card table is running");
  return *gm;
}

// The single frame lets the injected tap be processed before the reply goes out. Ok means that the
// tap was made, not that the card could be played; the caller reads the state to see what
// happened.
tp::Driver::Json TapAndSettle(const Card* card) {
  TapCardOnScreen(card);
  if (tp::Engine* e = tp::Engine::Current()) e->StepFrames(1);
  return tp::Driver::Ok();
}

}  // namespace

// Projects the card's world position to the screen and taps there, so the tap takes the same road
// as a player's instead of calling the card. Without a main camera, a card or its node nothing is
// injected and the caller is not told.
void TapCardOnScreen(const Card* card) {
  tp::Camera* cam = tp::Camera::Main();
  if (!cam || !card || !card->GetNode()) return;
  tp::Input::InjectTap(cam->WorldToScreen(card->GetNode()->Position()));
}

nlohmann::json TableState() {
  GameManage* gm = GameManage::instance;
  if (!gm || !gm->GetNode()) return nullptr;
  nlohmann::json t;
  t["line"] = static_cast<int>(GameManage::levelType());
  t["level"] = gm->level;
  t["canClick"] = gm->canClick;
  t["langAnimEndClick"] = gm->langAnimEndClick;
  t["inputBlock"] = {{"now", gm->inputBlock.now},
                     {"longest", gm->inputBlock.longest},
                     {"skillNow", gm->skillBlock.now},
                     {"skillLongest", gm->skillBlock.longest}};
  t["outGame"] = gm->outGame;
  t["gameStar"] = GameManage::gameStar;
  t["lastCount"] = gm->lastCount;
  t["OutShowCardCount"] = gm->OutShowCardCount;
  t["backBtCount"] = gm->backBtCount;
  t["wild"] = gm->wild;
  t["wildGolden"] = gm->wildGolden;
  auto tableau = nlohmann::json::array();
  for (const Card* c : gm->cards_ShowPos) {
    auto j = CardJson(c, true);
    j["faceUp"] = c->isShow_BF;
    // Worked out afresh for each card on every read, unlike faceUp, which is a flag kept on the
    // card.
    j["covered"] = gm->IsIntersect(c);
    tableau.push_back(j);
  }
  t["tableau"] = tableau;
  auto waste = nlohmann::json::array();
  for (const Card* c : gm->cards_BottomPos1) waste.push_back(CardJson(c, false));
  t["waste"] = waste;
  auto stock = nlohmann::json::array();
  // Front first: the first entry is the card that "tap stock" taps.
  for (const Card* c : gm->cards_BottomPos2) stock.push_back(CardJson(c, false));
  t["stock"] = stock;
  // Zeros stand in while there is no builder, so a reader finds the same five keys either way.
  nlohmann::json payout{{"streakBonus", 0},
                        {"stockBonus", 0},
                        {"completionBonus", 0},
                        {"timeBonus", 0},
                        {"leftoverFractionalTokens", 0.0}};
  if (const BuildCard* b = gm->buildCard) {
    payout = {{"streakBonus", b->streakBonus},
              {"stockBonus", b->stockBonus},
              {"completionBonus", b->completionBonus},
              {"timeBonus", b->timeBonus},
              {"leftoverFractionalTokens", b->leftoverFractionalTokens}};
  }
  t["payout"] = payout;
  t["current"] = gm->currentCard ? CardJson(gm->currentCard, false) : nlohmann::json();
  // This may run a step of the solver: a search that was cut short goes on from where it stopped,
  // so reading the state again can turn a null hint into a decided one. It shares the remembered
  // hint with the player's own, but never opens the dead-position banner.
  t["hint"] = HintJson(*gm);
  t["deal"] = LastDeal().deal;
  t["totals"] = {{"coal", gm->finished.coal},
                 {"streak", gm->finished.streak},
                 {"speed", gm->finished.speed},
                 {"totalBonus", gm->finished.totalBonus}};
  return t;
}

void RegisterTableScenes() {
  tp::SceneManager::Global().RegisterScene("GameScene", BuildGameScene);
  MyUiManager::RegisterWindow<WinPointUI>(WinPointUI::kWindowName);
  MyUiManager::RegisterWindow<GreenPointUI>(GreenPointUI::kWindowName);
  GuideControl::Register();
  RegisterHud();
  tp::Driver::AddStateField("table", [] { return TableState(); });
  tp::Driver::AddStateField("coins", [] { return UserData::DB_Coin(); });
  tp::Driver::AddCommand("tap card", [](tp::Driver&, const tp::Driver::Request& r) {
    if (r.args.size() != 1) throw tp::DriverError("usage: tap card SLOT");
    const int slot = static_cast<int>(tp::Driver::ParseInteger(r.args[0], "SLOT", 0));
    GameManage& gm = LiveTable();
    // Slots are matched by card number, since a card's place in the list need not equal its slot.
    // A slot whose card is no longer in the tableau ends in the error below.
    for (const Card* c : gm.cards_ShowPos)
      if (c->cardNumber == slot) return TapAndSettle(c);
    throw tp::DriverError("no tableau card in slot " + r.args[0]);
  });
  tp::Driver::AddCommand("tap stock", [](tp::Driver&, const tp::Driver::Request& r) {
    if (!r.args.empty()) throw tp::DriverError("usage: tap stock");
    GameManage& gm = LiveTable();
    if (gm.cards_BottomPos2.empty()) throw tp::DriverError("the stock is empty");
    return TapAndSettle(gm.cards_BottomPos2.front());
  });
  // Opens the card table on a level of the current line, as the level dialog's play does but
  // with nothing charged and no cover: its route brings the level.
  tp::Driver::AddCommand("play", [](tp::Driver& d, const tp::Driver::Request& r) {
    if (r.args.size() != 1) throw tp::DriverError("usage: play LEVEL");
    const LevelType line = UserData::DB_LevelType();
    const int level = static_cast<int>(tp::Driver::ParseInteger(r.args[0], "LEVEL", 1, UserData::MaxLevel(line)));
    Route::Load("GameScene", Arrival{.line = line, .level = level});
    d.GetEngine().StepFrames(1);  // the load happens at the end of a frame
    // The scene name is read after the step, so it tells which scene is really current once the
    // load has had its frame.
    return nlohmann::json{{"ok", true}, {"scene", tp::SceneManager::Global().CurrentSceneName()}, {"level", level}};
  });
  // Ends the game as a loss, as the end-of-stock panel's give-up button does.
  tp::Driver::AddCommand("table giveup", [](tp::Driver&, const tp::Driver::Request& r) {
    if (!r.args.empty()) throw tp::DriverError("usage: table giveup");
    GameManage& gm = LiveTable();
    // A game that is already over is refused, so its ending is not run a second time from here.
    if (gm.outGame) throw tp::DriverError("the game has already ended");
    gm.OutGame(false);
    return tp::Driver::Ok();
  });
}

}  // namespace game
