// The bar-separated configuration tables, read as each of the five indexed tables. Any text must
// end in rows or a TableError.
#include "game/data/DataPHB.h"
#include "game/data/DataQianDao.h"
#include "game/data/DataShop.h"
#include "game/data/DataTask.h"
#include "game/data/DataZhuanPan.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
template <class Table>
void Read(std::string_view text) {
  try {
    Table::Parse(text);
  } catch (const game::TableError&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  Read<game::DataTask>(text);
  Read<game::DataShop>(text);
  Read<game::DataQianDao>(text);
  Read<game::DataPHB>(text);
  Read<game::DataZhuanPan>(text);
  return 0;
}
