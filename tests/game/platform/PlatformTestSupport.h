// Shared set-up of the bridge tests: a headless engine stepped by hand on a manual clock, a
// memory store, a scratch data folder with a small shop table, and the bridge on either the
// recording fake host in Android mode or no host on a plain desktop build. The reward window
// and the notice are recorded instead of opened, unless a test asks for the real windows.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Clock.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/store/MemoryStore.h"
#include "game/data/DataShop.h"
#include "game/platform/ImageDownloader.h"
#include "game/platform/NativeHost.h"
#include "game/platform/PlatformSettings.h"
#include "game/platform/RecordingNativeHost.h"
#include "game/platform/SDKVarnel.h"

namespace game::platformtest {

namespace fs = std::filesystem;

// 2026-03-10 12:00:00 UTC; local time one hour ahead.
inline constexpr int64_t kStartMs = 1773144000000;
inline constexpr int kLocalOffset = 3600;

// Rows 0..33 of the shop: the rows the tests buy carry goods, the rest carry nothing.
//   0: 100 coins (what an unknown product gets)     1: "varnel.tripeaks.coins.1", 5000 coins
//   2: "varnel.tripeaks.wild.1", 3 Wild, 2 Volcano  29/30: the christmas rows, named otherwise
//   31: "varnel.tripeaks.open.1", 800 coins (opens line 1)
inline std::string ShopTable() {
  auto row = [](std::vector<int> goods, const std::string& payStr, int key) {
    std::string line = std::to_string(key);
    for (int n = 0; n <= 10; ++n) line += "|" + std::to_string(n < int(goods.size()) ? goods[n] : 0);
    return line + "|" + payStr + "\n";
  };
  std::string text = "shop\nKey|R0|R1|R2|R3|R4|R5|R6|R7|R8|R9|R10|PayStr\n";
  for (int k = 0; k <= 33; ++k) {
    if (k == 0) text += row({100}, "none", k);
    else if (k == 1) text += row({5000}, "varnel.tripeaks.coins.1", k);
    else if (k == 2) text += row({0, 3, 2}, "varnel.tripeaks.wild.1", k);
    else if (k == 29) text += row({20000, 5, 0, 0, 4}, "xmas.a", k);
    else if (k == 30) text += row({50000, 10}, "xmas.b", k);
    else if (k == 31) text += row({800}, "varnel.tripeaks.open.1", k);
    else text += row({}, "row" + std::to_string(k), k);
  }
  text.pop_back();  // no empty last line
  return text;
}

inline fs::path ScratchData() {
  static const fs::path dir = [] {
    fs::path d = fs::path(TP_BINARY_DIR) / "test-output" / "platform" / ("data-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d / "resources" / "GameData");
    std::ofstream(d / "resources" / "GameData" / "DataShop.txt") << ShopTable();
    return d;
  }();
  return dir;
}

// Splits a log line into its fields ("name:value|"), keeping any odd spacing as it stands.
inline std::vector<std::pair<std::string, std::string>> Fields(const std::string& line) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t start = 0;
  while (start < line.size()) {
    size_t bar = line.find('|', start);
    std::string piece = line.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    size_t colon = piece.find(':');
    out.emplace_back(piece.substr(0, colon), colon == std::string::npos ? "" : piece.substr(colon + 1));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out;
}

class BridgeTest : public ::testing::Test {
 protected:
  // android: the fake host on Android (not a development build); else no host, desktop build.
  void StartBridge(bool android) {
    StartBridge(android ? PlatformKind::Android : PlatformKind::Other, android, !android);
  }
  void StartBridge(PlatformKind platform, bool withHost, bool developmentBuild) {
    tp::PreferenceStore::Install(std::make_unique<tp::MemoryStore>());
    tp::Clock::SetManual(kStartMs, kLocalOffset);
    engine = std::make_unique<tp::Engine>();
    previousRoot = tp::DataFolder::Root();
    tp::DataFolder::SetRoot(ScratchData());
    DataShop::Release();
    SDKVarnel::ResetForTests();
    PlatformSettings::Current() = PlatformSettings{platform, developmentBuild};
    if (withHost) {
      auto fake = std::make_unique<RecordingNativeHost>();
      host = fake.get();
      NativeHost::Install(std::move(fake));
    } else {
      host = nullptr;
      NativeHost::Install(nullptr);
    }
    warnings.clear();
    rewards.clear();
    SDKVarnel::SetWindowOpeners([this](const std::string& key) { warnings.push_back(key); },
                                [this](const RewardMap& r) { rewards.push_back(r); });
    tp::Log::SetEcho(false);
    tp::Log::Clear();
    bridge = &SDKVarnel::Create();
    engine->StepFrames(1);  // Start: the log-in line, the catalogue
  }
  // The app started again over the same record and host: a new bridge.
  void Restart() {
    bridge->GetNode()->Destroy();
    engine->StepFrames(1);
    SDKVarnel::SetWindowOpeners([this](const std::string& key) { warnings.push_back(key); },
                                [this](const RewardMap& r) { rewards.push_back(r); });
    bridge = &SDKVarnel::Create();
    engine->StepFrames(1);
  }
  void TearDown() override {
    SDKVarnel::ResetForTests();
    engine.reset();
    NativeHost::Install(nullptr);
    ImageDownloader::Install(nullptr);
    PlatformSettings::Current() = PlatformSettings{};
    DataShop::Release();
    if (!previousRoot.empty()) tp::DataFolder::SetRoot(previousRoot);
    tp::Clock::UseSystem();
    tp::PreferenceStore::Install(nullptr);
  }

  // The log lines sent so far: uploads on Android, diagnostic lines that look like log lines elsewhere.
  std::vector<std::string> Sent() const {
    if (host) return host->UploadedLines();
    std::vector<std::string> lines;
    for (const std::string& l : tp::Log::Lines())
      if (l.rfind("ALIType:", 0) == 0) lines.push_back(l);
    return lines;
  }
  // The names ("lognames") of the VarnelLog entries sent so far, with their values.
  std::vector<std::pair<std::string, std::string>> Entries() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& l : Sent()) {
      auto f = Fields(l);
      if (f.empty() || f[0].second != "VarnelLog") continue;
      std::string name, value;
      for (auto& [k, v] : f) {
        if (k == "lognames") name = v;
        if (k == "logvalue") value = v;
      }
      out.emplace_back(name, value);
    }
    return out;
  }
  size_t CallCount(const std::string& method) const { return host ? host->CallsOf(method).size() : 0; }
  tp::PreferenceStore& Prefs() { return tp::PreferenceStore::Current(); }

  std::unique_ptr<tp::Engine> engine;
  RecordingNativeHost* host = nullptr;
  SDKVarnel* bridge = nullptr;
  std::vector<std::string> warnings;
  std::vector<RewardMap> rewards;
  fs::path previousRoot;
};

}  // namespace game::platformtest
