// Every preference key is spelled once, as a named constant of a record (game/data/RecordKeys.h,
// a feature's ...Record.h): a key typed again beside its accessor can drift from it by one
// letter, and the write then lands under a dead key while the accessor reads the default. This
// scans the game, the start-up and the tool for a key spelled outside its record and for a store
// or batch call handed a bare text as its key.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/SourcesSupport.h"

namespace game {
namespace {

namespace fs = std::filesystem;

bool IsRecordFile(const std::string& rel) {
  if (rel == "game/data/RecordKeys.h") return true;
  return rel.starts_with("game/features/") && rel.ends_with("Record.h");
}

// The text without its line comments (a comment may quote a key or show a call).
std::string Code(const std::string& text) {
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    const size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line.compare(first, 2, "//") == 0) line.clear();
    out += line + "\n";
  }
  return out;
}

struct Sources {
  std::map<std::string, std::string> records;  // path -> code
  std::map<std::string, std::string> others;
};

Sources Scan() {
  const fs::path root = TP_SOURCE_DIR;
  Sources s;
  for (const char* top : {"game", "app", "tools"})
    for (const fs::path& p : sources::Under(root / top)) {
      const std::string rel = fs::relative(p, root).generic_string();
      (IsRecordFile(rel) ? s.records : s.others)[rel] = Code(sources::Read(p));
    }
  return s;
}

// Texts that equal a key but name something else, by the file they are in.
const std::map<std::string, std::set<std::string>> kNotKeys = {
    {"Coin", {"RewardUI.cpp", "MessageRewardUI.cpp", "PaiHangUI.cpp", "EditorLevel.cpp"}},  // nodes, a label
    {"Active", {"MapUI.cpp"}},                                                              // the map's event button
    // A task's opening condition, by its member name (the task keys append it).
    {"SameLevelContinuousFail", {"TaskType.h", "TablesGenerator.cpp", "Economy.cpp"}},
    {"ggevent", {"SDKVarnelAnalytics.cpp"}},  // the host's method whose call the key marks as made
};

TEST(RecordKeysSources, EachKeyIsNamedOnceInItsRecord) {
  const Sources s = Scan();
  ASSERT_TRUE(s.records.count("game/data/RecordKeys.h")) << "the shared record's keys were found";
  ASSERT_GT(s.records.size(), 1u) << "the features' records were found";
  const std::regex constant(R"re(constexpr\s+std::string_view\s+(k\w+)\s*=\s*"([^"]*)")re");
  std::map<std::string, std::string> keys;  // value -> where it is named
  std::vector<std::string> found;
  for (const auto& [rel, code] : s.records)
    for (std::sregex_iterator m(code.begin(), code.end(), constant), end; m != end; ++m) {
      const std::string value = (*m)[2].str(), where = rel + " " + (*m)[1].str();
      if (!keys.emplace(value, where).second)
        found.push_back("\"" + value + "\" is named twice: " + keys[value] + " and " + where);
    }
  ASSERT_TRUE(keys.count("Coin") && keys.count("QianDaoNumber")) << "the key constants were read";

  const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
  for (const auto& [rel, code] : s.others) {
    const std::string file = fs::path(rel).filename().string();
    for (std::sregex_iterator m(code.begin(), code.end(), literal), end; m != end; ++m) {
      const std::string text = (*m)[1].str();
      const auto key = keys.find(text);
      if (key == keys.end()) continue;
      const auto other = kNotKeys.find(text);
      if (other != kNotKeys.end() && other->second.count(file)) continue;
      found.push_back(rel + ": \"" + text + "\" spells the key " + key->second);
    }
  }
  std::string report;
  for (const auto& f : found) report += "\n  " + f;
  EXPECT_TRUE(found.empty()) << "name a key through its record's constant:" << report;
}

TEST(RecordKeysSources, NoStoreOrBatchCallIsHandedABareKey) {
  const Sources s = Scan();
  // The store's calls on the store, the record's helpers and the key builders; and in a file that
  // writes a batch, the batch's entries (other builders elsewhere have methods of those names).
  const std::regex bare(
      R"re(((Prefs\(\)|Current\(\)|Store\(\)|\bstore|\bprefs)\s*(\.|->)\s*(GetInt|SetInt|GetString|SetString|HasKey|DeleteKey)|\b(GetI|SetI|GetS|SetS|Flag|SetFlag|GetTime|SetTime|DayKey|With))\(\s*"([^"]*)")re");
  const std::regex batchEntry(R"re(\.\s*(Int|Time|Str)\(\s*"([^"]*)")re");
  std::vector<std::string> found;
  size_t scanned = 0;
  for (const auto* group : {&s.records, &s.others})
    for (const auto& [rel, code] : *group) {
      ++scanned;
      for (std::sregex_iterator m(code.begin(), code.end(), bare), end; m != end; ++m)
        found.push_back(rel + ": " + m->str());
      if (code.find("RecordBatch") == std::string::npos) continue;
      for (std::sregex_iterator m(code.begin(), code.end(), batchEntry), end; m != end; ++m)
        found.push_back(rel + ": " + m->str());
    }
  ASSERT_GT(scanned, 0u);
  std::string report;
  for (const auto& f : found) report += "\n  " + f;
  EXPECT_TRUE(found.empty()) << "a key is a record's named constant (or built by its record):" << report;
}

}  // namespace
}  // namespace game
