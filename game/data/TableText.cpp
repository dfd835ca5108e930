#include "game/data/TableText.h"

namespace game {

void TableText::Split(std::string_view line, std::vector<std::string_view>& pieces) {
  pieces.clear();
  // An empty line has no pieces at all, so it can never pass for a row.
  if (line.empty()) return;
  size_t start = 0;
  for (;;) {
    const size_t bar = line.find('|', start);
    if (bar == std::string_view::npos) {
      pieces.push_back(line.substr(start));
      return;
    }
    pieces.push_back(line.substr(start, bar - start));
    start = bar + 1;
  }
}

std::vector<std::vector<std::string>> TableText::Rows(std::string_view text, size_t columns, std::string_view source) {
  std::vector<std::vector<std::string>> out;
  ForEachRow(text, columns, source, [&](std::vector<std::string_view>& pieces, size_t) {
    out.emplace_back(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(columns));
  });
  return out;
}

}  // namespace game
