// Shared set-up of the window tests: a headless engine stepped by hand, a memory store, a
// scratch data folder holding the shipped window templates plus small test templates, and a
// translator that shows which language a label was translated for.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/Engine.h"
#include "engine/core/Clock.h"
#include "engine/core/DataFolder.h"
#include "engine/gfx/Atlas.h"
#include "engine/res/TemplateLoader.h"
#include "engine/scene/Node.h"
#include "engine/store/MemoryStore.h"
#include "game/audio/AudioManage.h"
#include "game/data/UserData.h"
#include "game/effects/AnimSkeleton.h"
#include "game/ui/MyUiManager.h"

namespace game::uitest {

namespace fs = std::filesystem;

// A window of the layer tests: counts its openings.
class ProbeUI : public MyUIBase {
 public:
  int opens = 0;
  int shows = 0;
  int resets = 0;
  UIArgs lastArgs;
  void Open(const UIArgs& objs) override {
    ++opens;
    MyUIBase::Open(objs);
  }
  void Show(const UIArgs& objs) override {
    ++shows;
    lastArgs = objs;
    MyUIBase::Show(objs);
  }
  void ResetUI() override { ++resets; }
};

// A probe template: a panel "rect" with a keyed label, with or without a dimmer "bg".
inline nlohmann::json ProbeTemplate(const std::string& name, const std::string& layer, bool withBg) {
  nlohmann::json rect = {{"name", "rect"},
                         {"type", "panel"},
                         {"size", {600, 400}},
                         {"children",
                          {{{"name", "Title"}, {"type", "text"}, {"key", "Reward"}, {"size", {500, 100}}}}}};
  nlohmann::json children = nlohmann::json::array();
  if (withBg)
    children.push_back({{"name", "bg"},
                        {"type", "image"},
                        {"color", "#000000"},
                        {"anchorMin", {0, 0}},
                        {"anchorMax", {1, 1}},
                        {"size", {0, 0}}});
  children.push_back(rect);
  return {{"name", name},
          {"layer", layer},
          {"space", "canvas"},
          {"root",
           {{"name", name}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}, {"children", children}}}};
}

// Milliseconds of an ISO time, for the manual clock.
inline int64_t Ms(const char* iso) {
  int64_t ms = 0;
  int offset = 0;
  EXPECT_TRUE(tp::Clock::ParseIso(iso, ms, offset)) << iso;
  return ms;
}

inline int gLanguage = 0;  // what the test translator reports

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tp::PreferenceStore::Install(std::make_unique<tp::MemoryStore>());
    MyUiManager::ResetForTests();
    engine = std::make_unique<tp::Engine>();
    AudioManage::Reset();
    AnimSkeleton::ResetForTests();
    tp::Atlas::ClearCache();
    tp::TemplateLoader::ClearCache();
    previousRoot = tp::DataFolder::Root();
    tp::DataFolder::SetRoot(ScratchData());
    gLanguage = 0;
    MyUiManager::SetTranslator([](const std::string& key) { return "L" + std::to_string(gLanguage) + ":" + key; });
    struct Probe {
      const char* name;
      const char* layer;
      bool bg;
    };
    for (const Probe& p :
         {Probe{"MenuA", "_meun", true}, Probe{"MenuB", "_meun", false}, Probe{"NorA", "_nor", true},
          Probe{"NorB", "_nor", false}, Probe{"MultiA", "_Multiple", false}, Probe{"MulA", "_Mul", false}})
      MyUiManager::RegisterWindow<ProbeUI>(p.name);
    MyUiManager::Instance();
    UserData::DB_Coin(0);
  }
  void TearDown() override {
    MyUiManager::ResetForTests();
    engine.reset();
    tp::TemplateLoader::ClearCache();
    tp::Atlas::ClearCache();
    AudioManage::Reset();
    tp::DataFolder::SetRoot(previousRoot);
    tp::PreferenceStore::Install(nullptr);
  }

  // resources/UI holds content/ui and the probe templates; art and figures come from the
  // generated data folder when it has been built.
  static fs::path ScratchData() {
    static const fs::path dir = [] {
      fs::path d = fs::path(TP_BINARY_DIR) / "test-output" / "ui" / ("data-" + std::to_string(::getpid()));
      fs::remove_all(d);
      fs::create_directories(d / "resources" / "UI");
      for (const auto& e : fs::directory_iterator(fs::path(TP_SOURCE_DIR) / "content" / "ui"))
        fs::copy_file(e.path(), d / "resources" / "UI" / e.path().filename());
      struct Probe {
        const char* name;
        const char* layer;
        bool bg;
      };
      for (const Probe& p :
           {Probe{"MenuA", "_meun", true}, Probe{"MenuB", "_meun", false}, Probe{"NorA", "_nor", true},
            Probe{"NorB", "_nor", false}, Probe{"MultiA", "_Multiple", false}, Probe{"MulA", "_Mul", false}})
        std::ofstream(d / "resources" / "UI" / (std::string(p.name) + ".json"))
            << ProbeTemplate(p.name, p.layer, p.bg).dump();
      const fs::path data(TP_DATA_DIR);
      for (const char* sub : {"resources/Atlas", "AnimAndroid", "GameData"})
        if (fs::exists(data / sub)) fs::create_directory_symlink(data / sub, d / sub);
      return d;
    }();
    return dir;
  }
  static bool HasArt() { return fs::exists(ScratchData() / "resources" / "Atlas" / "ui.json"); }

  static ProbeUI* Open(const std::string& name, UIArgs args = {}) {
    return dynamic_cast<ProbeUI*>(MyUiManager::OpenUIWindow(name, args));
  }
  static tp::Node* Layer(MyUILayer layer) { return MyUiManager::action->GetLayer_Transform(layer); }
  void Frames(int n) { engine->StepFrames(n); }
  void Seconds(double s) { engine->Advance(s); }

  std::unique_ptr<tp::Engine> engine;
  fs::path previousRoot;
};

}  // namespace game::uitest
