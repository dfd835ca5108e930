// DES in CBC mode with PKCS #7 padding (8-byte blocks), as the level files are enciphered.
// Key and vector are exactly 8 bytes each; anything else is a programmer error.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace tp {

class DesCbc {
 public:
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static std::string Encrypt(std::string_view plain, std::string_view key8, std::string_view iv8);
  // Throws Error for a length that is not a positive multiple of 8 or for wrong padding.
  static std::string Decrypt(std::string_view cipher, std::string_view key8, std::string_view iv8);
};

}  // namespace tp
