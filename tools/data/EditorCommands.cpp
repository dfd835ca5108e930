// Subcommands "level from-editor" and "level to-editor": a designer's editor file to an
// enciphered level file and back.
#include "game/data/EditorLevelText.h"
#include "game/data/LevelFile.h"
#include "tools/cli/Command.h"
#include "tools/data/DataFiles.h"

namespace tools::data {
namespace {

using game::LevelFile;

// Converts a designer's text into an enciphered level file and back, with game::MyGameData as the
// form in between. FromEditor and ToEditor take the options out of the arguments first, so that
// Usage then counts just the two paths. An EditorLevelError is thrown again with the input path in
// front. The output is written after the conversion has succeeded, and a JSON summary is printed
// last.
constexpr const char* kFromUsage = "level from-editor TXT OUT [--template FILE] [--key KEY] [--iv IV]";
constexpr const char* kToUsage = "level to-editor FILE OUT.txt [--key KEY] [--iv IV]";

// Takes args by value because TakeOption removes what it finds, while the registered lambda passes
// a const reference.
int FromEditor(std::vector<std::string> args) {
  std::string key = TakeOption(args, "--key", LevelFile::DefaultKey()),
              iv = TakeOption(args, "--iv", LevelFile::DefaultVector());
  std::string templ = TakeOption(args, "--template");
  Usage(args, 2, kFromUsage);
  game::EditorLevelText text;
  try {
    text = game::EditorLevelText::Parse(ReadWhole(args[0]));
  } catch (const game::EditorLevelError& e) {
    throw std::runtime_error(args[0] + ": " + e.what());
  }
  std::optional<game::MyGameData> base;
  // The template is read with the same key and iv that encipher the result, so it must have been
  // enciphered with them. Without --template, EditorToLevel gets a null pointer.
  if (!templ.empty()) base = LevelFile::Load(templ, key, iv);
  game::MyGameData level;
  try {
    level = game::EditorToLevel(text, base ? &*base : nullptr);
  } catch (const game::EditorLevelError& e) {
    throw std::runtime_error(args[0] + ": " + e.what());
  }
  std::string bytes = LevelFile::Encrypt(LevelFile::WriteXml(level), key, iv);
  game::WriteFileReplacing(args[1], bytes);
  return Print({{"file", args[0]},
                {"out", args[1]},
                {"cardCount", level.myCardPost.size()},
                {"stockCount", level.bottom2Data.size()},
                {"template", templ.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(templ)}});
}

// Load stands outside the try block, so its errors pass through unchanged.
int ToEditor(std::vector<std::string> args) {
  std::string key = TakeOption(args, "--key", LevelFile::DefaultKey()),
              iv = TakeOption(args, "--iv", LevelFile::DefaultVector());
  Usage(args, 2, kToUsage);
  game::MyGameData level = LevelFile::Load(args[0], key, iv);
  game::EditorLevelText text;
  try {
    text = game::LevelToEditor(level);
  } catch (const game::EditorLevelError& e) {
    throw std::runtime_error(args[0] + ": " + e.what());
  }
  game::WriteFileReplacing(args[1], text.Write());
  return Print(
      {{"file", args[0]}, {"out", args[1]}, {"cardCount", text.cards.size()}, {"stockCount", text.stock.size()}});
}

CommandRegistrar gFrom("level from-editor", kFromUsage, [](const auto& a) { return FromEditor(a); });
CommandRegistrar gTo("level to-editor", kToUsage, [](const auto& a) { return ToEditor(a); });

}  // namespace
}  // namespace tools::data
