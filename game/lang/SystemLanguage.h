// The device's system language as an English name ("English", "Russian", "German",
// "ChineseSimplified", "ChineseTraditional", "Chinese", "Unknown"). Tests replace the source.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace game {

class SystemLanguage {
 public:
  static std::string Name();
  // Replaces where Name() comes from; an empty function restores the device's.
  static void SetSource(std::function<std::string()> source);
  // A locale code ("ru_RU.UTF-8", "zh-Hant-TW", "pt-BR") as a language name.
  static std::string FromLocale(std::string_view code);
};

}  // namespace game
