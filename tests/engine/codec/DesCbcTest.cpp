// DES-CBC with PKCS #7: round trips across block boundaries and every way padding can be wrong.
#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/DesCbc.h"

namespace {

const std::string kKey = "Kz7mWq2L";
const std::string kIv = "Rm4tYk8W";

TEST(DesCbc, RoundTripsEveryLengthAroundTheBlockSize) {
  for (size_t n = 0; n <= 17; ++n) {
    std::string plain(n, '\0');
    for (size_t i = 0; i < n; ++i) plain[i] = static_cast<char>('a' + i);
    std::string c = tp::DesCbc::Encrypt(plain, kKey, kIv);
    EXPECT_EQ(c.size(), (n / 8 + 1) * 8) << n;  // a full block of padding when n is a multiple of 8
    EXPECT_EQ(tp::DesCbc::Decrypt(c, kKey, kIv), plain) << n;
  }
}

TEST(DesCbc, ChainsBlocksSoEqualPlainBlocksDiffer) {
  std::string c = tp::DesCbc::Encrypt(std::string(16, 'x'), kKey, kIv);
  EXPECT_NE(c.substr(0, 8), c.substr(8, 8));
  EXPECT_NE(tp::DesCbc::Encrypt("abc", kKey, "00000000"), tp::DesCbc::Encrypt("abc", kKey, kIv));
}

// A ciphertext whose deciphered last block ends in the given bytes: the plain text is a whole
// number of blocks, so dropping the padding block the encipherer added exposes our tail.
std::string WithTail(const std::string& tail) {
  std::string plain = std::string(16 - tail.size(), 'p') + tail;
  std::string c = tp::DesCbc::Encrypt(plain, kKey, kIv);
  return c.substr(0, 16);
}

TEST(DesCbc, ChecksThePadding) {
  struct Case {
    std::string tail;
    bool valid;
    size_t plainSize;
  } cases[] = {
      {"\x01", true, 15},
      {std::string(8, '\x08'), true, 8},
      {"\x03\x03\x03", true, 13},
      {std::string("\x00", 1), false, 0},
      {"\x09", false, 0},
      {"\xff", false, 0},
      {"\x03\x02\x03", false, 0},
      {"\x01\x02\x02", true, 14},
      {std::string("\x08\x08\x08\x08\x08\x08\x07\x08"), false, 0},
  };
  for (auto& c : cases) {
    std::string cipher = WithTail(c.tail);
    if (c.valid) {
      EXPECT_EQ(tp::DesCbc::Decrypt(cipher, kKey, kIv).size(), c.plainSize);
    } else {
      try {
        tp::DesCbc::Decrypt(cipher, kKey, kIv);
        ADD_FAILURE() << "accepted a bad padding";
      } catch (const tp::DesCbc::Error& e) {
        EXPECT_NE(std::string(e.what()).find("padding"), std::string::npos);
      }
    }
  }
}

TEST(DesCbc, RejectsLengthsThatAreNoWholeBlocks) {
  std::string c = tp::DesCbc::Encrypt("hello world", kKey, kIv);
  for (size_t n : {size_t{0}, size_t{1}, size_t{7}, size_t{9}, size_t{15}}) {
    try {
      tp::DesCbc::Decrypt(c.substr(0, n), kKey, kIv);
      ADD_FAILURE() << n;
    } catch (const tp::DesCbc::Error& e) {
      EXPECT_NE(std::string(e.what()).find("multiple of 8"), std::string::npos) << n;
    }
  }
}

}  // namespace
