#include "game/screens/LoadIng.h"
#include "game/ui/Route.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/Driver.h"
#include "engine/gfx/Atlas.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Canvas.h"
#include "engine/res/TemplateLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Types.h"
#include "game/data/UserData.h"
#include "game/platform/SDKVarnel.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/SceneArt.h"
#include "game/ui/SceneSkeleton.h"

namespace game {

namespace {

void BuildLoadingScene(tp::Node& root) {
  // Shown once a run: its background and bar go when the first real scene has come.
  tp::Atlas::ReleaseWithScene();
  // The letterbox bars of a window outside 4:3..21:9 show the loading screen's own beach.
  AddSceneCamera(root, {.halfHeight = 5, .backdrop = "bg_loading/bg_loading"});
  tp::Node* view = AddSceneCanvas(root, 0)->AddChild(tp::TemplateLoader::Instantiate("UI/LoadIng"));
  auto* loading = root.AddChild("LoadIng")->AddComponent<LoadIng>();
  if (tp::Node* fill = view->Find("Bar/fillImg")) loading->fillImg = fill->GetComponent<tp::Image>();
  if (tp::Node* text = view->Find("Bar/fillText")) loading->fillText = text->GetComponent<tp::Text>();
}

}  // namespace

void LoadIng::OneEntryGameTest() {
  if (UserData::DB_OneInGame()) return;
  // The flag goes first: a start cut short here never grants the spin twice.
  UserData::DB_OneInGame(1);
  UserData::DB_Props(PropsType::FreeZhuanPan, 1);
  if (SDKVarnel* bridge = SDKVarnel::Instance.Get())
    bridge->AaddResourceEventWithFlowType(1, "FreeZhuanPan", 1, "初始值", "0");
}

void LoadIng::MsgTest() {
  const int today = UserData::GetNowDay();
  const int last = UserData::DB_MessageNumber();
  if (today == last) return;
  UserData::DB_GameDayTime(UserData::DB_GameDayTime() + 1);
  // A clock set back gives a negative gap: the day still counts, the leaderboard grows 0 times.
  const int gap = today - last;
  UserData::DB_MessageGapDay(gap);
  UserData::DB_MessageNumber(today);
  UserData::DB_Active2(false);
  if (!UserData::DB_ReceiveWinActive()) UserData::DB_ReceiveWinActive(true, true);
  if (UserData::DB_PassLevel() >= kLeaderboardOpenLevel && leaderboardDayTurn) leaderboardDayTurn(gap);
}

void LoadIng::ClampStoredProgress() {
  using Get = int (*)();
  using Set = void (*)(int);
  struct Key {
    Get get;
    Set set;
  };
  for (const Key& k : {Key{UserData::DB_PassLevelGame, UserData::DB_PassLevelGame},
                       Key{UserData::DB_PassLevelUI1, UserData::DB_PassLevelUI1},
                       Key{UserData::DB_PassLevelUI2, UserData::DB_PassLevelUI2},
                       Key{UserData::DB_PassLevelUI3, UserData::DB_PassLevelUI3}}) {
    const int v = k.get();
    k.set(v);
  }
}

void LoadIng::Awake() { instance = this; }

void LoadIng::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LoadIng::Start() {
  ClampStoredProgress();
  if (UserData::DB_OneInGame()) {
    isOneInGame = false;
  } else {
    OneEntryGameTest();
    UserData::DB_OneInGameDay(UserData::GetNowTime_Day());
    UserData::DB_OneInGameTime(UserData::GetNowTime());
    UserData::DB_OneInGame(1);
    isOneInGame = true;
  }
  if (started) started();
  MsgTest();
  // The next scene's biggest images decode on worker threads while the bar runs, instead of in
  // the frame that builds the scene (the card atlas alone takes tens of milliseconds).
  PrefetchSceneArt(isOneInGame ? "GameScene" : "MainScene");
  ShowProgress();
}

void LoadIng::Update(float dt) {
  if (isEnd) {
    // The full bar was drawn in the frame it filled; the change comes a frame after it, since a
    // change asked for in that frame would replace the scene before it is drawn.
    if (!isOut) {
      isOut = true;
      // Straight in: there is nothing on screen yet worth covering.
      // The map reached from here is the first of this start: it may offer the day's sign-in.
      // The very first start plays the line's first level.
      Route::Load(isOneInGame ? "GameScene" : "MainScene",
                  Arrival{.from = From::Loading, .line = UserData::DB_LevelType(), .level = isOneInGame ? 1 : 0});
    }
    return;
  }
  fillValue += dt;
  if (fillValue >= speed) {
    fillValue = speed;
    isEnd = true;
  }
  ShowProgress();
}

void LoadIng::ShowProgress() {
  const float f = std::clamp(Progress(), 0.0f, 1.0f);
  if (tp::Image* img = fillImg.Get()) img->SetFillAmount(f);
  if (tp::Text* text = fillText.Get()) text->SetText(std::to_string(static_cast<int>(f * 100)) + "%");
}

void RegisterLoadingScene() {
  tp::SceneManager::Global().RegisterScene(LoadIng::kSceneName, BuildLoadingScene);
  tp::Driver::AddStateField("loading", []() -> nlohmann::json {
    const LoadIng* l = LoadIng::instance;
    if (!l) return nullptr;
    return {{"progress", std::clamp(l->Progress(), 0.0f, 1.0f)},
            {"label", l->fillText.Get() ? l->fillText->GetText() : std::string()},
            {"firstStart", l->isOneInGame}};
  });
}

}  // namespace game
