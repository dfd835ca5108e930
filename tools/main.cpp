// tripeaks-data: the content tool. Subcommands register themselves (tools/cli/Command.h).
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tools/cli/Command.h"
#include "tools/solver/LevelFolder.h"

namespace {
// Takes the options out of args, turns --only into a list of names and runs the generators. --out
// has no default: an empty path counts as missing and gives the usage error, as does any leftover
// word.
int Generate(std::vector<std::string> args) {
  tools::GenerateContext ctx;
  ctx.contentDir = tools::TakeOption(args, "--content", tools::DefaultContentDir().string());
  ctx.outDir = tools::TakeOption(args, "--out", "");
  std::string only = tools::TakeOption(args, "--only", "");
  unsigned hw = std::thread::hardware_concurrency();
  ctx.jobs = std::stoi(tools::TakeOption(args, "--jobs", std::to_string(hw ? hw : 1)));
  if (ctx.outDir.empty() || !args.empty())
    throw std::runtime_error("usage: generate --out DIR [--content DIR] [--only NAME,...] [--jobs N]");
  std::vector<std::string> names;
  // Splits at commas. For "a,b" the comma is at 1, so "a" is taken and p becomes 2; no further
  // comma is found, so "b" is taken and p becomes npos, which ends the loop. An empty option gives
  // an empty list.
  for (size_t p = 0; !only.empty() && p != std::string::npos;) {
    size_t c = only.find(',', p);
    names.push_back(only.substr(p, c == std::string::npos ? c : c - p));
    p = c == std::string::npos ? c : c + 1;
  }
  tools::RunGenerators(ctx, names);
  std::printf("{\"ok\": true, \"out\": \"%s\"}\n", ctx.outDir.string().c_str());
  return 0;
}
tools::CommandRegistrar gGenerate("generate", "generate --out DIR [--content DIR] [--only NAME,...]",
                                  [](const std::vector<std::string>& a) { return Generate(a); });
}  // namespace

void PrintUsage(FILE* to) {
  std::fprintf(to, "usage: tripeaks-data COMMAND ...\n");
  for (auto& u : tools::CommandUsages()) std::fprintf(to, "  %s\n", u.c_str());
  std::fprintf(to, "--data defaults to the build's data folder (%s)\n", tools::DefaultDataDir().string().c_str());
}

// Exit codes: 2 when no command is given, 1 when a command throws, 0 for help, otherwise what the
// command returns.
int main(int argc, char** argv) {
  tp::Log::SetEcho(false);
  if (argc < 2) {
    PrintUsage(stderr);
    return 2;
  }
  const std::string first = argv[1];
  if (first == "--help" || first == "-h" || first == "help") {
    PrintUsage(stdout);
    return 0;
  }
  std::vector<std::string> words(argv + 1, argv + argc);
  std::string cmd = words.front();
  words.erase(words.begin());
  // Two-word commands ("level show") are registered under the joined name.
  try {
    // The joined name is tried first, so "level show 3" runs "level show" with just "3". If no
    // such command is registered, the first word alone is the command and keeps all the other
    // words as arguments.
    if (!words.empty()) {
      std::string joined = cmd + " " + words.front();
      std::vector<std::string> rest(words.begin() + 1, words.end());
      if (tools::HasCommand(joined)) return tools::RunCommand(joined, rest);
    }
    return tools::RunCommand(cmd, words);
  } catch (const std::exception& e) {
    // Commands report bad input by throwing. This also catches the exceptions of std::stoi for an
    // option that is not a number.
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
}
