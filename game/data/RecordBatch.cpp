/*
 * Collects record writes as entries, one per key, and lands them through a journal key. Entries
 * come from direct calls or from a Capture, which puts a CapturingStore in place of the current
 * preference store so that ordinary record accessors fill the batch. Commit first finishes any
 * older journal, then writes its own entries as JSON, applies them and deletes the journal.
 * Recover replays a journal that is still there, using the same Apply.
 */
#include "game/data/RecordBatch.h"

#include <cassert>
#include <exception>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/UserData.h"

namespace game {

namespace {

// Looked up anew on each call because Capture exchanges the current store; a reference kept across
// an exchange would point at the wrong one.
tp::PreferenceStore& Prefs() { return tp::PreferenceStore::Current(); }

// The JSON type of "v" selects the setter, so a time, kept as decimal text, goes back through
// SetString. A missing member or wrong type throws, which Recover catches.
void Apply(const nlohmann::json& entries) {
  for (const auto& e : entries) {
    const std::string key = e.at("k").get<std::string>();
    if (e.at("v").is_string()) Prefs().SetString(key, e.at("v").get<std::string>());
    else Prefs().SetInt(key, e.at("v").get<int>());
  }
}

}  // namespace

std::string RecordBatch::ItemKey(PropsType type) { return keys::Item(type); }

// The pointer is good only until entries_ next grows or is cleared, so callers use it at once.
RecordBatch::Entry* RecordBatch::Find(std::string_view key) {
  for (Entry& e : entries_)
    if (e.key == key) return &e;
  return nullptr;
}

// A repeated key overwrites its entry in place, so the last value wins and the key keeps its first
// position.
RecordBatch& RecordBatch::Int(std::string_view key, int value) {
  if (Entry* e = Find(key)) *e = {std::string(key), false, value, {}};
  else entries_.push_back({std::string(key), false, value, {}});
  return *this;
}

RecordBatch& RecordBatch::Time(std::string_view key, int64_t value) {
  if (Entry* e = Find(key)) *e = {std::string(key), true, 0, std::to_string(value)};
  else entries_.push_back({std::string(key), true, 0, std::to_string(value)});
  return *this;
}

RecordBatch& RecordBatch::Str(std::string_view key, std::string value) {
  if (Entry* e = Find(key)) *e = {std::string(key), true, 0, std::move(value)};
  else entries_.push_back({std::string(key), true, 0, std::move(value)});
  return *this;
}

RecordBatch& RecordBatch::Credit(PropsType type, int amount) {
  const std::string key = ItemKey(type);
  const Entry* earlier = Find(key);
  // An earlier entry counts before the record, so credits add up within one batch: with 500 coins
  // stored, Credit of 100 and then 50 sets 600 and then 650.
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

// The store while a capture lives: writes land in the batch, reads look there first.
class CapturingStore : public tp::PreferenceStore {
 public:
  explicit CapturingStore(RecordBatch& batch) : batch_(batch) {}
  // The store that was current before the capture, owned here until the capture ends.
  std::unique_ptr<tp::PreferenceStore> inner;

  int32_t GetInt(std::string_view key, int32_t def) override {
    // An entry of the other type answers with the default and does not fall through to the older
    // value in the inner store.
    if (const RecordBatch::Entry* e = batch_.Find(key)) return e->isString ? def : e->value;
    return inner->GetInt(key, def);
  }
  std::string GetString(std::string_view key, std::string_view def) override {
    if (const RecordBatch::Entry* e = batch_.Find(key)) return e->isString ? e->text : std::string(def);
    return inner->GetString(key, def);
  }
  void SetInt(std::string_view key, int32_t value) override { batch_.Int(key, value); }
  void SetString(std::string_view key, std::string_view value) override { batch_.Str(key, std::string(value)); }
  bool HasKey(std::string_view key) override { return batch_.Find(key) || inner->HasKey(key); }
  void DeleteKey(std::string_view) override { assert(!"a captured batch holds values, not deletions"); }
  void DeleteAll() override { assert(!"a captured batch holds values, not deletions"); }
  std::vector<std::string> Keys() override { return inner->Keys(); }

 private:
  RecordBatch& batch_;
};

RecordBatch::Capture::Capture(RecordBatch& batch) {
  auto store = std::make_unique<CapturingStore>(batch);
  // The raw pointer is taken before the move empties store; the previous store that Exchange
  // returns can then be put into inner.
  CapturingStore* raw = store.get();
  raw->inner = tp::PreferenceStore::Exchange(std::move(store));
}

// Puts back the store beneath the current one, so with nested captures the innermost must end
// first.
RecordBatch::Capture::~Capture() {
  auto* capturing = dynamic_cast<CapturingStore*>(&Prefs());
  assert(capturing && "captures end in the order they began");
  if (capturing) tp::PreferenceStore::Exchange(std::move(capturing->inner));
}

bool RecordBatch::Commit() {
  // Under a live capture the journal would be written into a batch instead of the real store.
  assert(!dynamic_cast<CapturingStore*>(&Prefs()) && "a batch is committed after its capture has ended");
  // A batch left over from a killed run lands first: this one's values were read after it.
  Recover();
  nlohmann::json entries = nlohmann::json::array();
  for (const Entry& e : entries_) {
    if (e.isString) entries.push_back({{"k", e.key}, {"v", e.text}});
    else entries.push_back({{"k", e.key}, {"v", e.value}});
  }
  // The entries are gone even when the journal write fails below, so a caller that tries again
  // must fill the batch anew.
  entries_.clear();
  tp::PreferenceStore& store = Prefs();
  // The store reports trouble only through this running count here, so a write is judged by
  // comparing the count before and after it.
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
    // The whole text is parsed before Apply starts, so a journal that is not valid JSON writes no
    // entry.
    Apply(nlohmann::json::parse(Prefs().GetString(kJournalKey, "[]")));
    tp::Log::Info("RecordBatch: finished the writes an interrupted run left");
  } catch (const std::exception& e) {
    tp::Log::Error(std::string("RecordBatch: the pending writes are damaged and were dropped: ") + e.what());
  }
  // Also reached after a damaged journal, which would otherwise fail again at each later Recover.
  Prefs().DeleteKey(kJournalKey);
}

}  // namespace game
