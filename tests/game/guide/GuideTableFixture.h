// A live card table for the tutorial's tests: every first-meeting guide still to come, nothing
// left over from an earlier test in the same process, and taps on canvas nodes through the input
// as a finger would (so a guide window that swallowed them would show).
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/gfx/Canvas.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SceneRenderer.h"
#include "engine/gfx/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/guide/GuideControl.h"
#include "tests/game/table/SkillTableFixture.h"

namespace game::testing {

class GuideTable : public SpecialTable {
 protected:
  void SetUp() override {
    SpecialTable::SetUp();
    GuideControl::ResetForTests();
    // The props switched on live as long as the process: an earlier test's cobweb remover would
    // hide the button a gift points at.
    UserData::dic.clear();
    UserData::DB_IsOneRed(false);
    UserData::DB_IsOneBlack(false);
    UserData::DB_IsOneAdd3Card(false);
    UserData::DB_IsOneBack(false);
  }
  void TearDown() override {
    GuideControl::ResetForTests();
    GameManage::levelType(LevelType::Gamel);
    tp::Screen::SetOverride({1280, 720});
    SpecialTable::TearDown();
  }
  Json GuideState() { return Run("state")["guide"]; }

  static tp::Node* NodeAt(const std::string& path) {
    auto& scenes = tp::SceneManager::Global();
    tp::Node* n = scenes.SceneRoot().Find(path);
    return n ? n : scenes.PersistentRoot().Find(path);
  }
  // Where a canvas node stands on the screen (viewport pixels), if it shows.
  static std::optional<tp::Vec2> OnScreen(const tp::Node* node) {
    if (!node || !node->ActiveInHierarchy()) return std::nullopt;
    tp::Canvas* canvas = nullptr;
    for (const tp::Node* n = node; n; n = n->Parent())
      if (auto* c = n->GetComponent<tp::Canvas>()) canvas = c;
    tp::Rect r;
    if (!canvas || !canvas->ScreenRect(*node, r)) return std::nullopt;
    return r.Center();
  }
  // The screen as it is now, as PNG under the build's test-output/guide/ for people to look at.
  void Shoot(const std::string& name) {
    const tp::Vec2 size = tp::Screen::OutputSize();
    auto renderer = tp::Renderer::Headless(static_cast<int>(size.x), static_cast<int>(size.y));
    tp::SceneRenderer::Render(*renderer, tp::SceneManager::Global().Roots());
    const std::filesystem::path out = std::filesystem::path(TP_BINARY_DIR) / "test-output" / "guide" / (name + ".png");
    std::filesystem::create_directories(out.parent_path());
    ASSERT_TRUE(renderer->SavePng(out)) << out;
  }
  // A tap at the middle of a canvas node; false when it does not show.
  bool TapUi(const std::string& path) {
    const std::optional<tp::Vec2> at = OnScreen(NodeAt(path));
    if (!at) return false;
    tp::Input::InjectTap(*at);
    engine->StepFrames(1);
    return true;
  }
};

}  // namespace game::testing
