// Shared set-up of the daily-feature tests: the window test engine (hand-stepped, memory store,
// the shipped templates) with the shipped tables, a manual clock in local time, and the bridge
// on the recording fake host in Android mode.
#pragma once
#include <memory>

#include "engine/core/Clock.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SceneRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/data/DataQianDao.h"
#include "game/data/DataZhuanPan.h"
#include "game/features/DailyFeatures.h"
#include "game/platform/NativeHost.h"
#include "game/platform/PlatformSettings.h"
#include "game/platform/RecordingNativeHost.h"
#include "game/platform/SDKVarnel.h"
#include "tests/game/ui/UiTestSupport.h"

namespace game::featuretest {

namespace fs = std::filesystem;

// 2026-03-10 00:00:00 local time (UTC+1).
inline constexpr int64_t kMidnightMs = 1773097200000;
inline constexpr int kOffset = 3600;

class FeatureTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    uitest::UiTest::SetUp();
    const fs::path tables = ScratchData() / "resources" / "GameData";
    if (!fs::exists(tables)) fs::create_directory_symlink(fs::path(TP_DATA_DIR) / "resources" / "GameData", tables);
    DataQianDao::Release();
    DataZhuanPan::Release();
    SetLocal(0, 12 * 3600);
    PlatformSettings::Current() = {PlatformKind::Android, false};
    auto fake = std::make_unique<RecordingNativeHost>();
    host = fake.get();
    NativeHost::Install(std::move(fake));
    SDKVarnel::Create();
    RegisterDailyFeatures();
  }
  void TearDown() override {
    SDKVarnel::ResetForTests();
    NativeHost::Install(nullptr);
    PlatformSettings::Current() = {};
    tp::Clock::UseSystem();
    uitest::UiTest::TearDown();
  }
  // The clock at `day` days after the start, `seconds` into that local day.
  static void SetLocal(int day, int seconds) {
    tp::Clock::SetManual(kMidnightMs + (int64_t(day) * 86400 + seconds) * 1000, kOffset);
  }
  static bool HasTables() { return fs::exists(fs::path(TP_DATA_DIR) / "resources" / "GameData" / "DataQianDao.txt"); }

  // The real language table and the table's cloth behind the windows, for pictures.
  static void PictureSetUp() {
    MyUiManager::SetTranslator(nullptr);
    auto* cam = tp::SceneManager::Global().SceneRoot().AddChild("Camera")->AddComponent<tp::Camera>();
    cam->backgroundColor = tp::Color::Rgba8(24, 96, 60);
  }
  // Draws every scene headless into test-output/features/<name>.png.
  static void Picture(const std::string& name) {
    auto renderer = tp::Renderer::Headless(1280, 720);
    tp::SceneRenderer::Render(*renderer, tp::SceneManager::Global().Roots());
    const auto dir = fs::path(TP_BINARY_DIR) / "test-output" / "features";
    fs::create_directories(dir);
    EXPECT_TRUE(renderer->SavePng(dir / (name + ".png")));
  }

  RecordingNativeHost* host = nullptr;
};

}  // namespace game::featuretest
