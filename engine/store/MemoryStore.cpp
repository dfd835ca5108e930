/*
 * Holds the process-wide preference store in one static slot and implements the store that lives
 * in memory, with one map entry per key holding an integer or a string. Current fills an empty
 * slot on demand, so code that runs before any Install, or after a null one, still gets a working
 * store that starts empty.
 */
#include "engine/store/MemoryStore.h"

namespace tp {

namespace {
std::unique_ptr<PreferenceStore>& Slot() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}
}  // namespace

PreferenceStore& PreferenceStore::Current() {
  auto& s = Slot();
  if (!s) s = std::make_unique<MemoryStore>();
  return *s;
}

// Destroys the store installed before, so a reference from Current must not be kept across this
// call.
void PreferenceStore::Install(std::unique_ptr<PreferenceStore> store) { Slot() = std::move(store); }

std::unique_ptr<PreferenceStore> PreferenceStore::Exchange(std::unique_ptr<PreferenceStore> store) {
  std::unique_ptr<PreferenceStore> previous = std::move(Slot());
  Slot() = std::move(store);
  return previous;
}

int32_t MemoryStore::GetInt(std::string_view key, int32_t def) {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  // Nothing is converted: after SetString("a", "5"), GetInt("a", 7) returns 7.
  if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
  return def;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view def) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(def);
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return std::string(def);
}

void MemoryStore::SetInt(std::string_view key, int32_t value) {
  if (RefuseThisWrite()) return;
  values_.insert_or_assign(std::string(key), value);
  ++writes_;
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
  if (RefuseThisWrite()) return;
  values_.insert_or_assign(std::string(key), std::string(value));
  ++writes_;
}

bool MemoryStore::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

void MemoryStore::DeleteKey(std::string_view key) {
  if (RefuseThisWrite()) return;
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  // Deleting an absent key counts too: the counter tallies accepted calls, not changes.
  ++writes_;
}

void MemoryStore::DeleteAll() {
  if (RefuseThisWrite()) return;
  values_.clear();
  ++writes_;
}

std::vector<std::string> MemoryStore::Keys() {
  std::vector<std::string> keys;
  for (auto& [k, v] : values_) keys.push_back(k);
  return keys;
}

}  // namespace tp
