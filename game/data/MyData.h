// The shared loaders of the tables: the language file from the data folder and the built-in
// text resources. Failures throw TableError naming the file.
#pragma once
#include <string>
#include <string_view>

namespace game {

// The record type inside the language file.
struct DTData {
  std::string data1;
};

class MyData {
 public:
  MyData() = delete;
  // data1 of the MS-NRBF file "GameData/<nameStr>.data" of the data folder.
  static std::string LoadGameData(std::string_view nameStr);
  // The built-in text resource "GameData/<nameStr>".
  static std::string LoadGameData_Text(std::string_view nameStr);
};

}  // namespace game
