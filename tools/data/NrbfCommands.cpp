// Subcommands "nrbf read" and "nrbf write": the MS-NRBF wrapper of the language file.
#include "engine/nrbf/Nrbf.h"
#include "tools/cli/Command.h"
#include "tools/data/DataFiles.h"

namespace tools::data {
namespace {

int Read(std::vector<std::string> args) {
  Usage(args, 1, "nrbf read FILE");
  std::string text;
  try {
    // The string from ReadWhole is a temporary, alive only to the end of this statement, so the
    // view on it must not be kept.
    text = tp::nrbf::ReadDTData(std::string_view(ReadWhole(args[0])));
  } catch (const tp::nrbf::NrbfError& e) {
    // Puts the file path in front of the parser's message and turns the error into a
    // std::runtime_error.
    throw std::runtime_error(args[0] + ": " + e.what());
  }
  return Print({{"file", args[0]}, {"data1", text}});
}

int Write(std::vector<std::string> args) {
  Usage(args, 2, "nrbf write TEXTFILE OUT");
  auto bytes = tp::nrbf::WriteDTData(ReadWhole(args[0]));
  WriteWhole(args[1], std::string(bytes.begin(), bytes.end()));
  // "bytes" is the size of the encoded output, not of the text read.
  return Print({{"file", args[0]}, {"out", args[1]}, {"bytes", bytes.size()}});
}

CommandRegistrar gRead("nrbf read", "nrbf read FILE", [](const auto& a) { return Read(a); });
CommandRegistrar gWrite("nrbf write", "nrbf write TEXTFILE OUT", [](const auto& a) { return Write(a); });

}  // namespace
}  // namespace tools::data
