// "ZhuanPanScene": a camera, the window manager, and the wheel's canvas from the template
// "UI/ZhuanPanScene" driven by ZhuanPan; the driver's "wheel" field.
#include "engine/app/Driver.h"
#include "engine/gfx/Atlas.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Canvas.h"
#include "engine/res/TemplateLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/data/UserData.h"
#include "game/features/wheel/WheelRecord.h"
#include "game/features/wheel/ZhuanPan.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/SceneSkeleton.h"
#include "game/ui/WindowDriver.h"

namespace game {

namespace {

void BuildWheelScene(tp::Node& root) {
  // The letterbox bars show the beach of the loading screen.
  tp::Node* wheel =
      BuildTemplateScene(root, {.background = tp::Color::Rgba8(40, 22, 70), .backdrop = "bg_loading/bg_loading"},
                         "UI/ZhuanPanScene");
  wheel->AddComponent<ZhuanPan>();
}

nlohmann::json WheelState() {
  nlohmann::json j{{"freeSpins", UserData::DB_Props(PropsType::FreeZhuanPan)},
                   {"bar", WheelRecord::DB_ZhuanpanRewardNumber()}};
  ZhuanPan* z = ZhuanPan::instance.Get();
  if (!z) return j;
  j["spinning"] = z->isRot;
  j["drawn"] = z->iRewardID;
  j["angle"] = z->DiscAngle();
  j["pointerSegment"] = ZhuanPan::SegmentAt(z->DiscAngle());
  j["prize"] = z->lastPrize ? nlohmann::json{{"type", Name(z->lastPrize->type)}, {"amount", z->lastPrize->amount}}
                            : nlohmann::json();
  // The scene's buttons that can be pressed now, with the paths `tap ui` takes.
  nlohmann::json buttons = nlohmann::json::array();
  for (tp::Button* b : z->GetNode()->GetComponentsInChildren<tp::Button>())
    if (b->IsInteractable() && b->GetNode()->ActiveInHierarchy()) buttons.push_back(DriverPath(*b->GetNode()));
  j["buttons"] = buttons;
  return j;
}

}  // namespace

void RegisterWheelScene() {
  tp::SceneManager::Global().RegisterScene("ZhuanPanScene", BuildWheelScene);
  tp::Driver::AddStateField("wheel", WheelState);
}

}  // namespace game
