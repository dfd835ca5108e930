// The MS-NRBF reader of the language file. Whatever text it reads must survive our writer.
#include "engine/nrbf/Nrbf.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text;
  try {
    text = tp::nrbf::ReadDTData(std::span<const uint8_t>(data, size));
  } catch (const tp::nrbf::NrbfError&) {
    return 0;
  }
  fuzz::Check(tp::nrbf::ReadDTData(tp::nrbf::WriteDTData(text)) == text, "a text does not survive writing and reading");
  return 0;
}
