// Subcommands and content generators of tripeaks-data register themselves from their own
// source files, so each area adds its commands without touching main().
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tools {

// A subcommand gets the words after its name; it prints JSON on standard output and returns
// the exit status. A thrown exception becomes a one-line error and exit status 1.
using CommandFn = std::function<int(const std::vector<std::string>& args)>;

struct CommandRegistrar {
  CommandRegistrar(const char* name, const char* usage, CommandFn fn);
};

struct GenerateContext {
  std::filesystem::path contentDir;  // the sources in content/
  std::filesystem::path outDir;      // the data folder being written
  int jobs = 1;                      // threads a generator may use
};

// Generators run in ascending order (ties by name); a later one may read what an earlier one wrote
// (the language file and the level files are written before the checks that read them).
using GeneratorFn = std::function<void(const GenerateContext&)>;

struct GeneratorRegistrar {
  GeneratorRegistrar(const char* name, int order, GeneratorFn fn);
};

// Options of the form --name VALUE among the words; returns the value or the fallback and removes
// the pair from args.
std::string TakeOption(std::vector<std::string>& args, const std::string& name, const std::string& fallback = "");
bool TakeFlag(std::vector<std::string>& args, const std::string& name);

// Where content/ lives when --content is not given.
std::filesystem::path DefaultContentDir();

// Writes a file only when its bytes differ, so a rerun of generate leaves unchanged files alone.
void WriteFileIfChanged(const std::filesystem::path& path, const std::string& bytes);
// Writes through a temporary file renamed into place: a failed write (a full disk) is an error
// and never leaves a truncated file behind.
void WriteFileReplacing(const std::filesystem::path& path, const std::string& bytes);

// Registry access for main() and tests.
int RunCommand(const std::string& name, const std::vector<std::string>& args);
bool HasCommand(const std::string& name);
void RunGenerators(const GenerateContext& ctx, const std::vector<std::string>& only = {});
std::vector<std::string> CommandUsages();

}  // namespace tools
