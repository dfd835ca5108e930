// Shared set-up of the meta features' tests: a headless engine stepped by hand, a memory store,
// the built data folder (its task and leaderboard tables and window templates), a seeded random
// source and a manual clock set from local times.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Engine.h"
#include "engine/core/Clock.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Random.h"
#include "engine/gfx/Atlas.h"
#include "engine/gfx/Screen.h"
#include "engine/res/TemplateLoader.h"
#include "engine/store/MemoryStore.h"
#include "game/audio/AudioManage.h"
#include "game/data/UserData.h"
#include "game/features/FeatureInstall.h"
#include "game/features/leaderboard/PHBWeek.h"
#include "game/screens/ShopUI.h"
#include "game/ui/MyUiManager.h"

namespace game::metatest {

class MetaFeatureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tp::PreferenceStore::Install(std::make_unique<tp::MemoryStore>());
    MyUiManager::ResetForTests();
    engine = std::make_unique<tp::Engine>();
    AudioManage::Reset();
    tp::Atlas::ClearCache();
    tp::TemplateLoader::ClearCache();
    tp::DataFolder::SetRoot(TP_DATA_DIR);
    tp::Screen::SetOverride({1280, 720});
    tp::Random::Global().Seed(5);
    // Window labels translate as in the game.
    tp::TemplateLoader::SetTranslator([](const std::string& key) { return MyUiManager::Translate(key); });
    MyUiManager::RegisterBuiltInWindows();
    RegisterShop();
    InstallMetaFeatures();
    At("2026-12-23T10:00:00+01:00");
  }
  void TearDown() override { engine.reset(); }

  // Sets the clock to a local time with its offset ("2026-12-23T10:00:00+01:00").
  static void At(const std::string& iso) {
    int64_t ms = 0;
    int offset = 0;
    ASSERT_TRUE(tp::Clock::ParseIso(iso, ms, offset)) << iso;
    tp::Clock::SetManual(ms, offset);
  }
  void Seconds(double s) { engine->Advance(s); }

  // The day change as the loading screen makes it: the shared day steps, then the leaderboard's.
  static void DayRollover() {
    const int today = UserData::GetNowDay();
    if (today == UserData::DB_MessageNumber()) return;
    UserData::DB_GameDayTime(UserData::DB_GameDayTime() + 1);
    UserData::DB_MessageGapDay(today - UserData::DB_MessageNumber());
    UserData::DB_MessageNumber(today);
    PHBWeek::DailyUpdate();
  }

  std::unique_ptr<tp::Engine> engine;
};

}  // namespace game::metatest
