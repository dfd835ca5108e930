// Store access shared by the player record's source files: every call reads or writes
// tp::PreferenceStore::Current() at once.
#pragma once
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/store/PreferenceStore.h"

namespace game::detail {

// Coins and counters: far beyond any real play, with room left to add a prize without wrapping.
inline constexpr int kMaxCount = 1000000000;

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

// A count plus a change, saturated at the ends of an int instead of wrapping.
inline int SaturatingAdd(int count, int change) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{count} + change, INT_MIN, INT_MAX));
}

}  // namespace game::detail

// A record's getter/setter pairs over one key. Numbers are clamped to their range when read: a
// damaged or hand-edited save must not drive a loop past its end or a sum past INT_MAX.
#define TP_INT_PROPERTY(Record, Name, Key, Def, Lo, Hi)                             \
  int Record::Name() { return std::clamp(::game::detail::GetI(Key, Def), Lo, Hi); } \
  void Record::Name(int value) { ::game::detail::SetI(Key, value); }
#define TP_FLAG_PROPERTY(Record, Name, Key)                 \
  bool Record::Name() { return ::game::detail::Flag(Key); } \
  void Record::Name(bool value) { ::game::detail::SetFlag(Key, value); }
#define TP_TIME_PROPERTY(Record, Name, Key)                            \
  int64_t Record::Name() { return ::game::detail::GetTime(Key, "0"); } \
  void Record::Name(int64_t value) { ::game::detail::SetTime(Key, value); }
