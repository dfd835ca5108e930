/*
 * Names the device language in the English words that DataLangauge compares with its column names.
 * Name asks a replaceable source first and otherwise passes the locale from SDL or the environment
 * to FromLocale, which reduces it to one name.
 */
#include "game/lang/SystemLanguage.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

namespace game {
namespace {

std::function<std::string()>& Source() {
  // A local static is built on first use, so SetSource works even during static initialisation.
  static std::function<std::string()> source;
  return source;
}

std::string DeviceLocale() {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string code;
    if (locales[0].language) {
      code = locales[0].language;
      if (locales[0].country) code += std::string("_") + locales[0].country;
    }
    // The list belongs to the caller and goes back through SDL_free; code has copied the strings
    // by then.
    SDL_free(locales);
    if (!code.empty()) return code;
  }
  // LC_ALL overrides the others, so it is read first; empty variables are passed over.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return {};
}

}  // namespace

void SystemLanguage::SetSource(std::function<std::string()> source) { Source() = std::move(source); }

std::string SystemLanguage::Name() {
  if (Source()) return Source()();
  return FromLocale(DeviceLocale());
}

// "pt-BR" becomes "pt_br" and gives "Portuguese"; "zh_TW.UTF-8" is cut at the dot and gives
// "ChineseTraditional". An empty or unlisted code gives "Unknown".
std::string SystemLanguage::FromLocale(std::string_view code) {
  std::string lower;
  for (char c : code) {
    if (c == '.' || c == '@') break;
    lower += c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  const std::string lang = lower.substr(0, lower.find('_'));
  if (lang == "zh") {
    // Script and region are searched together, traditional first, so "zh_Hant_CN" counts as
    // traditional.
    for (const char* t : {"_hant", "_tw", "_hk", "_mo"})
      if (lower.find(t) != std::string::npos) return "ChineseTraditional";
    for (const char* s : {"_hans", "_cn", "_sg"})
      if (lower.find(s) != std::string::npos) return "ChineseSimplified";
    return "Chinese";
  }
  static const std::pair<const char*, const char*> kNames[] = {
      {"en", "English"}, {"fr", "French"},  {"es", "Spanish"},  {"pt", "Portuguese"}, {"it", "Italian"},
      {"ru", "Russian"}, {"de", "German"},  {"ja", "Japanese"}, {"ko", "Korean"},     {"nl", "Dutch"},
      {"pl", "Polish"},  {"tr", "Turkish"}, {"ar", "Arabic"},   {"sv", "Swedish"},    {"uk", "Ukrainian"},
  };
  for (auto& [c, n] : kNames)
    if (lang == c) return n;
  return "Unknown";
}

}  // namespace game
