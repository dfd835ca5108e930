// The bar-separated table text shared by the six tables: line 0 is a description and line 1 the
// header, neither read; every further line is a row whose pieces are the column values in order.
// Lines are split at "\n" only, so a "\r" stays in the last piece. Pieces beyond the columns are
// ignored; a row with fewer pieces (an empty last line included) fails the load.
#pragma once
#include <array>
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TableText {
 public:
  // Rows in order, each with exactly `columns` pieces. source names the table in errors, which
  // read "SOURCE: line N: ..." with N counted from 1 as editors count.
  static std::vector<std::vector<std::string>> Rows(std::string_view text, size_t columns, std::string_view source);

  // Rows keyed by position (the row on the first data line is 0).
  template <size_t N>
  static std::map<int, std::array<std::string, N>> ByIndex(std::string_view text, std::string_view source) {
    std::map<int, std::array<std::string, N>> out;
    int k = 0;
    ForEachRow(text, N, source, [&](std::vector<std::string_view>& pieces, size_t) {
      auto& row = out[k++];
      for (size_t i = 0; i < N; ++i) row[i] = pieces[i];
    });
    return out;
  }

  // Rows keyed by their first piece; a repeated key fails the load.
  template <size_t N>
  static std::map<std::string, std::array<std::string, N>, std::less<>> ByKey(std::string_view text,
                                                                              std::string_view source) {
    std::map<std::string, std::array<std::string, N>, std::less<>> out;
    std::map<std::string, size_t, std::less<>> lineOf;
    ForEachRow(text, N, source, [&](std::vector<std::string_view>& pieces, size_t line) {
      auto [it, fresh] = lineOf.emplace(std::string(pieces[0]), line);
      if (!fresh)
        throw TableError(std::string(source) + ": line " + std::to_string(line) + ": key '" + it->first +
                         "' repeats line " + std::to_string(it->second));
      auto& row = out[it->first];
      for (size_t i = 0; i < N; ++i) row[i] = pieces[i];
    });
    return out;
  }

 private:
  // Calls fn(pieces, lineNumber) for every row; pieces holds at least `columns` entries.
  template <class Fn>
  static void ForEachRow(std::string_view text, size_t columns, std::string_view source, Fn&& fn) {
    std::vector<std::string_view> pieces;
    size_t start = 0, index = 0;
    for (;;) {
      const size_t end = text.find('\n', start);
      const std::string_view line =
          text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
      if (index >= 2) {
        Split(line, pieces);
        if (pieces.size() < columns)
          throw TableError(std::string(source) + ": line " + std::to_string(index + 1) + ": row has " +
                           std::to_string(pieces.size()) + " pieces, the table needs " + std::to_string(columns));
        fn(pieces, index + 1);
      }
      if (end == std::string_view::npos) break;
      start = end + 1;
      ++index;
    }
  }
  static void Split(std::string_view line, std::vector<std::string_view>& pieces);
};

}  // namespace game
