/*
 * Builds the start screen from its template and fills in the line letter and the level number.
 * RegisterMainScene hands the builder to the scene manager; once built, the view's component
 * publishes itself as instance, and Start reruns the loading steps before it reads the line and
 * level for the texts. A tap on play stores the frontier level as the chosen one and then opens
 * PlayUI.
 */
#include "game/map/MainScene.h"

#include <string>

#include "engine/gfx/Button.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Text.h"
#include "engine/res/TemplateLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"
#include "game/data/UserData.h"
#include "game/features/signin/Qiandao_KaPaiUI.h"
#include "game/platform/SDKVarnel.h"
#include "game/table/GameManage.h"
#include "game/ui/LoadIng.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/PlayUI.h"
#include "game/ui/WinUI.h"

namespace game {

namespace {

void BuildMainScene(tp::Node& root) {
  MyUiManager::AddToScene(root);
  tp::Node* canvasNode = root.AddChild("Canvas");
  canvasNode->AddComponent<tp::Canvas>();
  tp::Node* view = canvasNode->AddChild(tp::TemplateLoader::Instantiate("UI/MainSceneUI"));
  auto* ui = view->AddComponent<MainSceneUI>();
  if (tp::Node* play = view->Find("rect/PlayBtn"))
    if (auto* b = play->GetComponent<tp::Button>()) b->AddListener([ui] { ui->Play(); });
}

}  // namespace

int MainSceneUI::CurrentLevel() { return UserData::DB_PassLevel(); }

void MainSceneUI::Awake() { instance = this; }

void MainSceneUI::OnDestroy() {
  // A newer screen may already have taken instance over, so only its present owner clears it.
  if (instance == this) instance = nullptr;
}

void MainSceneUI::Start() {
  LoadIng::ClampStoredProgress();
  LoadIng::OneEntryGameTest();
  LoadIng::MsgTest();
  // Straight from the loading screen, the day's sign-in is offered once.
  const bool fromLoading = LoadIng::isLoading;
  // Copied above before it is cleared, because the offer comes last in Start, when the texts are
  // in place.
  LoadIng::isLoading = false;
  // The win screen's "next" lands here on the next level, which is the frontier.
  WinUI::isWinNext = false;
  const LevelType line = GameManage::levelType();
  const std::string letter = UserData::GetabcdStr();
  if (tp::Node* t = GetNode()->Find("rect/lineText"))
    if (auto* text = t->GetComponent<tp::Text>()) text->SetText(MyUiManager::Translate("Map") + " " + letter);
  if (tp::Node* t = GetNode()->Find("rect/levelText"))
    if (auto* text = t->GetComponent<tp::Text>())
      text->SetText(MyUiManager::Translate("LEVEL") + " " + std::to_string(SDKVarnel::DisplayLevel(CurrentLevel(), line)));
  if (fromLoading) OfferSignInOnArrival();
}

void MainSceneUI::Play() {
  // The level is stored first, so the choice is already made when PlayUI opens.
  UserData::DB_ChooseLevel(CurrentLevel());
  PlayUI::Open();
}

void RegisterMainScene() { tp::SceneManager::Global().RegisterScene(MainSceneUI::kSceneName, BuildMainScene); }

}  // namespace game
