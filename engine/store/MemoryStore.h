// In-memory preference store for tests and tools.
#pragma once
#include <map>
#include <variant>

#include "engine/store/PreferenceStore.h"

namespace tp {

// Holds each value as a variant, so a key has one kind at a time and setting it with the other
// kind replaces it.
class MemoryStore : public PreferenceStore {
 public:
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<std::string> Keys() override;
  // Counts set and delete calls, including those that changed nothing.
  size_t WriteCount() const { return writes_; }

 private:
  // std::less<> lets find take a string_view without building a string; the map's order makes
  // Keys() sorted.
  std::map<std::string, std::variant<int32_t, std::string>, std::less<>> values_;
  size_t writes_ = 0;
};

}  // namespace tp
