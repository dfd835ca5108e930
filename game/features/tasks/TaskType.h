// Task kinds and opening conditions, spelled as the task table's Target and OpenType cells.
#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace game {

// The values run from 0 without gaps because Name uses them as positions in kTaskTypeNames. A new
// kind needs the next number and a name at the same position.
enum class TaskType : int {
  ClearHeartCard = 0,
  Win = 1,
  WinCoin = 2,
  CollectStar = 3,
  ClearQCard = 4,
  Play = 5,
  ClearACard = 6,
  UseBoosters = 7,
  ClearKCard = 8,
  UseAdd5Card = 9,
  UseGoBack = 10,
  ClearJCard = 11,
};

// Follows the same rule with kTaskOpenTypeNames.
enum class TaskOpenType : int {
  None = 0,
  SameLevelContinuousFail = 1,
  SameLevelContinuousBuyMoreCard = 2,
  BuyMoreCard = 3,
  WinCurrentCoinUnderNextCoin = 4,
};

// A task waiting for its opening condition: the task and the condition's threshold.
struct TaskOpenData {
  int taskId = 0;
  int count = 0;
  // The ordering makes the struct usable as a std::map key: by taskId first, then by count.
  auto operator<=>(const TaskOpenData&) const = default;
};

// Parsing compares table cells with these strings, so changing a spelling makes matching cells
// unreadable.
inline constexpr std::array<std::string_view, 12> kTaskTypeNames{"ClearHeartCard", "Win",         "WinCoin",
                                                                 "CollectStar",    "ClearQCard",  "Play",
                                                                 "ClearACard",     "UseBoosters", "ClearKCard",
                                                                 "UseAdd5Card",    "UseGoBack",   "ClearJCard"};
inline constexpr std::array<std::string_view, 5> kTaskOpenTypeNames{"None", "SameLevelContinuousFail",
                                                                    "SameLevelContinuousBuyMoreCard", "BuyMoreCard",
                                                                    "WinCurrentCoinUnderNextCoin"};

// There is no range check; a value cast from an unchecked integer could index past the array.
inline std::string_view Name(TaskType t) { return kTaskTypeNames[static_cast<size_t>(t)]; }
inline std::string_view Name(TaskOpenType t) { return kTaskOpenTypeNames[static_cast<size_t>(t)]; }

// The match is exact, including case. "Win" sits at position 1 and so becomes TaskType::Win, while
// "win" gives nullopt.
template <class E, size_t N>
std::optional<E> ParseTaskName(std::string_view text, const std::array<std::string_view, N>& names) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == text) return static_cast<E>(i);
  return std::nullopt;
}
inline std::optional<TaskType> ParseTaskType(std::string_view text) {
  return ParseTaskName<TaskType>(text, kTaskTypeNames);
}
// The text "None" is a valid name and yields TaskOpenType::None, which differs from nullopt for an
// unknown text.
inline std::optional<TaskOpenType> ParseTaskOpenType(std::string_view text) {
  return ParseTaskName<TaskOpenType>(text, kTaskOpenTypeNames);
}

}  // namespace game
