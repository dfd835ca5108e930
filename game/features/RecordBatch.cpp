#include "game/features/RecordBatch.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/UserData.h"

namespace game {

namespace {

tp::PreferenceStore& Prefs() { return tp::PreferenceStore::Current(); }

void Apply(const nlohmann::json& entries) {
  for (const auto& e : entries) {
    const std::string key = e.at("k").get<std::string>();
    if (e.at("v").is_string()) Prefs().SetString(key, e.at("v").get<std::string>());
    else Prefs().SetInt(key, e.at("v").get<int>());
  }
}

}  // namespace

std::string RecordBatch::ItemKey(PropsType type) {
  // The player record's own keys for coins and items.
  return type == PropsType::Coins ? std::string("Coin") : "Props_" + std::string(Name(type));
}

RecordBatch::Entry* RecordBatch::Find(const std::string& key) {
  for (Entry& e : entries_)
    if (e.key == key) return &e;
  return nullptr;
}

RecordBatch& RecordBatch::Int(std::string key, int value) {
  // A repeated key is overwritten in place, so the last value wins and Credit finds one running
  // total.
  if (Entry* e = Find(key)) *e = {std::move(key), false, value, {}};
  else entries_.push_back({std::move(key), false, value, {}});
  return *this;
}

RecordBatch& RecordBatch::Time(std::string key, int64_t value) {
  if (Entry* e = Find(key)) *e = {std::move(key), true, 0, std::to_string(value)};
  else entries_.push_back({std::move(key), true, 0, std::to_string(value)});
  return *this;
}

RecordBatch& RecordBatch::Str(std::string key, std::string value) {
  if (Entry* e = Find(key)) *e = {std::move(key), true, 0, std::move(value)};
  else entries_.push_back({std::move(key), true, 0, std::move(value)});
  return *this;
}

RecordBatch& RecordBatch::Credit(PropsType type, int amount) {
  const std::string key = ItemKey(type);
  const Entry* earlier = Find(key);
  // With 1000 coins on record, crediting 500 and then 200 sets 1500 and then 1700: the second call
  // builds on the entry, because the store still says 1000.
  const int now = earlier ? earlier->value : type == PropsType::Coins ? UserData::DB_Coin() : UserData::DB_Props(type);
  return Int(key, now + amount);
}

namespace {
std::function<void()>& SaveFailedNotice() {
  static std::function<void()> notice;
  return notice;
}
}  // namespace

void RecordBatch::SetSaveFailedNotice(std::function<void()> notice) { SaveFailedNotice() = std::move(notice); }

bool RecordBatch::Commit() {
  // A batch left over from a killed run lands first: this one's values were read after it.
  Recover();
  nlohmann::json entries = nlohmann::json::array();
  for (const Entry& e : entries_) {
    if (e.isString) entries.push_back({{"k", e.key}, {"v", e.text}});
    else entries.push_back({{"k", e.key}, {"v", e.value}});
  }
  entries_.clear();
  tp::PreferenceStore& store = Prefs();
  const size_t failed = store.FailedWrites();
  store.SetString(kJournalKey, entries.dump());
  if (store.FailedWrites() != failed) {
    tp::Log::Error("RecordBatch: the record cannot be written; nothing of this change was kept");
    if (SaveFailedNotice()) SaveFailedNotice()();
    return false;
  }
  Apply(entries);
  // Once the journal holds the batch it is saved: a value that failed to land now is finished
  // from the journal by the next batch or start, so the journal stays until all of it landed.
  if (store.FailedWrites() == failed) store.DeleteKey(kJournalKey);
  return true;
}

void RecordBatch::Recover() {
  if (!Prefs().HasKey(kJournalKey)) return;
  try {
    Apply(nlohmann::json::parse(Prefs().GetString(kJournalKey, "[]")));
    tp::Log::Info("RecordBatch: finished the writes an interrupted run left");
  } catch (const std::exception& e) {
    tp::Log::Error(std::string("RecordBatch: the pending writes are damaged and were dropped: ") + e.what());
  }
  // Deleted after a failure too, so a damaged journal is not tried again at the next start;
  // entries applied before the error stay applied.
  Prefs().DeleteKey(kJournalKey);
}

}  // namespace game
