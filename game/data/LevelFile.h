// The level file: a MyGameData written as XML (the XmlSerializer form) and enciphered with
// DES-CBC and PKCS #7 padding. Reading and writing are symmetric: WriteXml produces the form
// ParseXml reads.
//
// Every failure throws LevelFileError whose text starts with the file's name: unreadable file,
// bad ciphertext length or padding, malformed XML, a value that does not parse (with its element
// path, such as "MyGameData/myCardPost/MyCardData[3]/pos/x"), a name that is no member of its
// enumeration, a missing required element.
#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/data/MyGameData.h"

namespace game {

class LevelFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LevelFile {
 public:
  // The build's key and vector strings (their first 8 characters are used).
  static std::string DefaultKey();
  static std::string DefaultVector();

  // "a" and 7 -> "a007"; at least three digits.
  static std::string FileName(std::string_view letter, int level);

  static MyGameData ParseXml(std::string_view xml, std::string_view fileName = "level");
  static std::string WriteXml(const MyGameData& data);

  // key and iv are key/vector strings of at least 8 characters; their first 8 bytes are used.
  static std::string Encrypt(std::string_view xml, std::string_view key, std::string_view iv);
  static std::string Decrypt(std::string_view cipher, std::string_view key, std::string_view iv,
                             std::string_view fileName = "level");

  // Decipher and parse the bytes of a level file.
  static MyGameData Decode(std::string_view cipher, std::string_view fileName, std::string_view key,
                           std::string_view iv);
  static MyGameData Load(const std::filesystem::path& path);
  static MyGameData Load(const std::filesystem::path& path, std::string_view key, std::string_view iv);
};

}  // namespace game
