// Store access shared by the player record's source files: every call reads or writes
// tp::PreferenceStore::Current() at once.
#pragma once
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/store/PreferenceStore.h"

namespace game::detail {

inline int GetI(std::string_view key, int def) { return tp::PreferenceStore::Current().GetInt(key, def); }
inline void SetI(std::string_view key, int value) { tp::PreferenceStore::Current().SetInt(key, value); }
inline std::string GetS(std::string_view key, std::string_view def) {
  return tp::PreferenceStore::Current().GetString(key, def);
}
inline void SetS(std::string_view key, std::string_view value) { tp::PreferenceStore::Current().SetString(key, value); }

// Flags are integers that count as set only when they equal 1.
inline bool Flag(std::string_view key) { return GetI(key, 0) == 1; }
inline void SetFlag(std::string_view key, bool value) { SetI(key, value ? 1 : 0); }

// 64-bit times live as decimal strings. The game only ever writes such strings, so anything else
// is damage and is reported, not read as zero.
inline int64_t GetTime(std::string_view key, std::string_view def) {
  const std::string text = GetS(key, def);
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    throw std::runtime_error("preference \"" + std::string(key) + "\": \"" + text + "\" is not a 64-bit integer");
  return v;
}
inline void SetTime(std::string_view key, int64_t value) { SetS(key, std::to_string(value)); }

}  // namespace game::detail
