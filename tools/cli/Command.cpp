/*
 * Keeps two registries, one of subcommands and one of content generators, which the registrar
 * constructors fill and the run functions read. RunCommand looks a name up and hands the words on;
 * RunGenerators sorts a copy of the generator list, checks the requested names and calls each
 * chosen generator with the same context. The remaining functions take options out of an argument
 * list and write files.
 */
#include "tools/cli/Command.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "game/data/EditorLevelText.h"

namespace tools {
namespace {
struct CommandEntry {
  std::string usage;
  CommandFn fn;
};
// The map is a function-local static, so it is built on first use. Registrars in other source
// files may run before this file's own globals are initialised, and a namespace-scope map might
// not exist yet.
std::map<std::string, CommandEntry>& Commands() {
  static std::map<std::string, CommandEntry> m;
  return m;
}
struct GeneratorEntry {
  std::string name;
  int order;
  GeneratorFn fn;
};
std::vector<GeneratorEntry>& Generators() {
  static std::vector<GeneratorEntry> v;
  return v;
}
}  // namespace

CommandRegistrar::CommandRegistrar(const char* name, const char* usage, CommandFn fn) {
  // Assignment, not insertion: registering a name twice keeps the later entry.
  Commands()[name] = {usage, std::move(fn)};
}

GeneratorRegistrar::GeneratorRegistrar(const char* name, int order, GeneratorFn fn) {
  Generators().push_back({name, order, std::move(fn)});
}

std::string TakeOption(std::vector<std::string>& args, const std::string& name, const std::string& fallback) {
  // Stops one word short of the end, so a name with no value after it stays in args and the
  // fallback is returned. Only the first matching pair is taken.
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == name) {
      std::string v = args[i + 1];
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
      return v;
    }
  }
  return fallback;
}

bool TakeFlag(std::vector<std::string>& args, const std::string& name) {
  auto it = std::find(args.begin(), args.end(), name);
  if (it == args.end()) return false;
  args.erase(it);
  return true;
}

std::filesystem::path DefaultContentDir() { return std::filesystem::path(TP_SOURCE_DIR) / "content"; }

void WriteFileIfChanged(const std::filesystem::path& path, const std::string& bytes) {
  // Only a regular file is read back: opening a pipe to read would wait for a writer.
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::ostringstream ss;
      ss << in.rdbuf();
      if (ss.str() == bytes) return;
    }
  }
  WriteFileReplacing(path, bytes);
}

void WriteFileReplacing(const std::filesystem::path& path, const std::string& bytes) {
  game::WriteFileReplacing(path, bytes);
}

int RunCommand(const std::string& name, const std::vector<std::string>& args) {
  auto it = Commands().find(name);
  if (it == Commands().end()) throw std::runtime_error("unknown command '" + name + "'");
  return it->second.fn(args);
}

bool HasCommand(const std::string& name) { return Commands().count(name) != 0; }

void RunGenerators(const GenerateContext& ctx, const std::vector<std::string>& only) {
  // Sorts a copy, so the registry itself keeps its registration order.
  auto gens = Generators();
  std::stable_sort(gens.begin(), gens.end(), [](const auto& a, const auto& b) {
    return a.order != b.order ? a.order < b.order : a.name < b.name;
  });
  // Naming a generator that does not exist is a mistake, not a request for nothing.
  for (auto& name : only)
    if (std::none_of(gens.begin(), gens.end(), [&](const auto& g) { return g.name == name; }))
      throw std::runtime_error("no generator named '" + name + "'");
  for (auto& g : gens) {
    if (!only.empty() && std::find(only.begin(), only.end(), g.name) == only.end()) continue;
    g.fn(ctx);
  }
}

std::vector<std::string> CommandUsages() {
  std::vector<std::string> v;
  for (auto& [name, e] : Commands()) v.push_back(e.usage);
  return v;
}

}  // namespace tools
