// An engine with the card table registered and a driver on it, as the table's in-process tests
// start it: memory store, the built data folder, a 1280x720 screen and a seeded random source.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/app/Driver.h"
#include "engine/app/Engine.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Random.h"
#include "engine/gfx/Atlas.h"
#include "engine/gfx/SceneRenderer.h"
#include "engine/gfx/Screen.h"
#include "engine/input/Input.h"
#include "engine/res/TemplateLoader.h"
#include "engine/store/MemoryStore.h"
#include "game/audio/AudioManage.h"
#include "game/data/LevelManage.h"
#include "game/data/UserData.h"
#include "game/features/events/Events.h"
#include "game/features/tasks/TaskControl.h"
#include "game/features/tasks/TaskRecord.h"
#include "game/screens/SceneFlow.h"
#include "game/screens/ShopUI.h"
#include "game/table/TableScene.h"
#include "game/ui/MyUiManager.h"

namespace game {

class LiveTableTest : public ::testing::Test {
 protected:
  void StartEngine(uint64_t seed) {
    tp::PreferenceStore::Install(std::make_unique<tp::MemoryStore>());
    MyUiManager::ResetForTests();
    engine = std::make_unique<tp::Engine>();
    engine->SetHooks({.pollInput = [] { tp::Input::Process(); }, .render = nullptr});
    AudioManage::Reset();
    tp::Atlas::ClearCache();
    tp::TemplateLoader::ClearCache();
    tp::DataFolder::SetRoot(TP_DATA_DIR);
    tp::Screen::SetOverride({1280, 720});
    tp::SceneRenderer::InstallRaycasters();
    tp::Random::Global().Seed(seed);
    RegisterTableScenes();
    RegisterResultWindows();  // the screens the table opens at its end, and the shop
    RegisterShop();
    TaskControl::ListenToTheTable();  // the tasks count what the table tells them, as in the game
    Events::ListenToTheTable();
    driver = std::make_unique<tp::Driver>(*engine);
    UserData::DB_Coin(10000);
    SeenEveryGuide();
  }
  // The first-meeting guides would stop the table at their own moments; tests of the table
  // meet the cards as a player who has seen them (the guide tests clear these).
  // `seen` false: a new player's save, where each guide opens at its moment.
  static void SeenEveryGuide(bool seen = true) {
    UserData::DB_IsOneRed(seen);
    UserData::DB_IsOneBlack(seen);
    UserData::DB_IsOneAdd3Card(seen);
    UserData::DB_GoldenGuide(seen);
    UserData::DB_IsOneBack(seen);
    UserData::DB_IsOneBuyMoreCard(seen);
    UserData::DB_IsOneOpenAddCoinCard(seen);
    UserData::DB_SongWild2_3(seen ? 1 : 0);
  }
  void StopEngine() {
    driver.reset();
    engine.reset();
    LevelManage::ClearCache();
  }

  // Progress of the first task of the kind the running game counts, or -1 when none is active.
  static int TaskProgress(TaskType type) {
    if (!TaskControl::instance) return -1;
    for (const auto& [id, t] : TaskControl::instance->targetTasks)
      if (t == type) return TaskRecord::DB_GetTaskCompleteSchedule(id, Name(type));
    return -1;
  }

  std::unique_ptr<tp::Engine> engine;
  std::unique_ptr<tp::Driver> driver;
};

}  // namespace game
